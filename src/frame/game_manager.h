#pragma once
// The one object that lives through every scene change: sound channels and clip
// tables, particle effects, hint indicators, the settings button and popup, and the
// colours chosen in the dress catalogue. Every scene reaches it through Instance()
// and calls its services by index into the authored tables.
//
// Screen-space layout in canvas pixels: setting_Btn hangs below an anchor at the screen's
// top-right corner, and the popup's first child holds its controls; both are scaled to
// 100 pixels per world unit, so anchored positions and entry offsets are pixel values
// (SettingButton(true, (-45, -130)) sits 0.45 left of and 1.3 below the corner).
#include <string>
#include <vector>

#include "platform/audio_channel.h"
#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/particle_effect.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace thimble {

class GameManager : public Component {
public:
    THIMBLE_TYPE(GameManager)
    void fields(Fields& f) override;
    void methods(Methods& m) override;
    void awake() override;

    // The first active object carrying a GameManager, found again once the last one is gone;
    // nullptr when there is none.
    static GameManager* Instance();

    void ButtonSound(int index, int id, Vec2 pos);     // button clip and a particle burst at pos
    void ButtonclickSound(int index);
    void OtherSound(int index);
    void TaskSound(int index, int id, Vec2 pos);       // task clip and a particle burst at pos
    void GoodJobSound(int index);
    void Particles(int index, Vec2 pos);
    void SoundPartilce(bool isTrue, Vec2 pos);         // a random step celebration, or the finish one
    void AudioSourceLoop(int index, bool isActive);    // starts other_Sound[index] looping, or stops
    void AudioFireLoop(int index, bool isActive);
    void ArrowIndecator(Vec2 pos, Vec3 rot, bool isActive);
    void JaliIndecator(Vec2 pos, Vec3 rot, bool isActive);
    void IndicatorMove(Vec2 pos, Vec2 indPos, Vec3 indRot, bool istrue);  // starts a repeating hint
    void IndicatorStop();                              // ends the hint loop and hides the hand
    // pos is in canvas pixels from setting_Btn's anchor (see the template's canvas).
    void SettingButton(bool isTrue, Vec2 pos);
    void Setting(bool isTrue);
    void Cross();
    void Music();                                      // bound to the two music faces
    void Sound();                                      // bound to the two sound faces
    void SceneLoad(bool isTrue);                       // home (true) or replay (false) from the popup

    // Shared state of the run.
    static inline bool showAds = false;       // the next loading screen shows the advert notice
    static inline bool Ads_Intialize = true;  // advertising has not been started in this run
    static inline bool is_Setting = false;    // the settings popup is open; polls ignore the pointer
    static inline int cloth_Id = 0;           // stage of a two-stage scene
    static inline bool stop = false;
    static inline int gameSpeed = 0;

    Rgba body_color;
    Rgba skirt_color;
    ObjRef setting_Btn;
    ObjRef setting_Popup;                     // child 0 holds the controls: faces 0-3, then the rest
    ObjRef indicator;
    ObjRef arrowIndicator;
    ObjRef jaliIndicator;
    CompRef<AudioChannel> otherSound_Audio;
    CompRef<AudioChannel> taskSound_Audio;
    CompRef<AudioChannel> goodJob_Audio;
    CompRef<AudioChannel> loop_Audio;
    CompRef<AudioChannel> fireLoop_Audio;
    CompRef<AudioChannel> music_Audio;        // the background music, looping from creation
    std::vector<CompRef<ParticleEffect>> paricleSystem;
    std::vector<std::string> btn_Sound;       // sound file names, e.g. "btn_4.ogg"
    std::vector<std::string> other_Sound;
    std::vector<std::string> task_Sound;
    std::vector<std::string> good_JobSound;
    Vec3 movePos;
    Vec3 indicatorPos;
    Vec3 indicatorRot;
    bool isActive = false;
    bool isMusic = true;
    bool isSound = true;
    ObjRef hand;
    bool page = false;

    // Face indices below the popup's controls.
    static constexpr int kSoundOffFace = 0, kMusicOffFace = 1, kSoundOnFace = 2, kMusicOnFace = 3;

private:
    static inline CompRef<GameManager> _instance;
    Routine IndicatorRoutine();
    void playOnce(const CompRef<AudioChannel>& channel, const std::vector<std::string>& table, int index);
    void startLoop(const CompRef<AudioChannel>& channel, int index, bool isActive);
    void placeIndicator(const ObjRef& hint, Vec2 pos, Vec3 rot, bool isActive);
    // The face that was clicked, or the face showing `current` when called from code.
    SceneObject* clickedFace(int current) const;
    static void swapFace(SceneObject* face, int shown);  // hides face, shows its sibling `shown`
};

}  // namespace thimble
