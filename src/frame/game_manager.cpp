/*
 * Serves sounds, particle bursts, hints and the settings popup through one shared object. Clip and
 * effect calls look an index up in an authored table and do nothing when the entry is missing. The
 * hint hand runs as a loop: IndicatorMove stores the path and starts IndicatorRoutine, whose tween
 * calls IndicatorMove again until IndicatorStop clears isActive. Music and Sound each keep a flag
 * in step with a pair of button faces.
 */
#include "frame/game_manager.h"

#include "ads/ads_script.h"
#include "frame/scene_flow.h"
#include "platform/engine.h"
#include "platform/list_entry.h"

namespace thimble {

THIMBLE_COMPONENT(GameManager);

void GameManager::fields(Fields& f) {
    f("body_color", body_color);
    f("skirt_color", skirt_color);
    f("setting_Btn", setting_Btn);
    f("setting_Popup", setting_Popup);
    f("indicator", indicator);
    f("arrowIndicator", arrowIndicator);
    f("jaliIndicator", jaliIndicator);
    f("otherSound_Audio", otherSound_Audio);
    f("taskSound_Audio", taskSound_Audio);
    f("goodJob_Audio", goodJob_Audio);
    f("loop_Audio", loop_Audio);
    f("fireLoop_Audio", fireLoop_Audio);
    f("music_Audio", music_Audio);
    f("paricleSystem", paricleSystem);
    f("btn_Sound", btn_Sound, Asset::Sound);
    f("other_Sound", other_Sound, Asset::Sound);
    f("task_Sound", task_Sound, Asset::Sound);
    f("good_JobSound", good_JobSound, Asset::Sound);
    f("movePos", movePos);
    f("indicatorPos", indicatorPos);
    f("indicatorRot", indicatorRot);
    f("isActive", isActive);
    f("isMusic", isMusic);
    f("isSound", isSound);
    f("hand", hand);
    f("page", page);
}

void GameManager::methods(Methods& m) {
    m("Setting", &GameManager::Setting);
    m("Cross", &GameManager::Cross);
    m("Music", &GameManager::Music);
    m("Sound", &GameManager::Sound);
    m("SceneLoad", &GameManager::SceneLoad);
}

// The music starts the moment the manager exists, not a frame later.
void GameManager::awake() {
    if (music_Audio) {
        music_Audio->loop = true;
        music_Audio->play();
    }
}

// Looks the manager up when the cached reference is empty or its object has gone, and skips the
// search while no engine exists. Callers have to test the result for null.
GameManager* GameManager::Instance() {
    if (!_instance && hasEngine()) _instance = CompRef<GameManager>(engine().findObjectOfType<GameManager>());
    return _instance.get();
}

// An index past an authored table plays nothing rather than stopping the game.
void GameManager::playOnce(const CompRef<AudioChannel>& channel, const std::vector<std::string>& table, int index) {
    const std::string* clip = entryAt(table, index);
    if (channel && clip) channel->playOneShot(SoundClip{*clip});
}

// index picks the clip and id the effect, from separate tables: ButtonSound(5, 1, pos) plays
// btn_Sound[5] and bursts paricleSystem[1] at pos.
void GameManager::ButtonSound(int index, int id, Vec2 pos) {
    ButtonclickSound(index);
    Particles(id, pos);
}

void GameManager::ButtonclickSound(int index) { playOnce(otherSound_Audio, btn_Sound, index); }

void GameManager::OtherSound(int index) { playOnce(otherSound_Audio, other_Sound, index); }

void GameManager::TaskSound(int index, int id, Vec2 pos) {
    playOnce(taskSound_Audio, task_Sound, index);
    Particles(id, pos);
}

void GameManager::GoodJobSound(int index) { playOnce(goodJob_Audio, good_JobSound, index); }

void GameManager::Particles(int index, Vec2 pos) {
    const CompRef<ParticleEffect>* effect = entryAt(paricleSystem, index);
    if (!effect || !*effect) return;
    (*effect)->object().setPosition({pos.x, pos.y, 0});
    (*effect)->Play();
}

void GameManager::SoundPartilce(bool isTrue, Vec2 pos) {
    if (isTrue) {
        int r = engine().random().range(2, 8);  // one draw picks both the clip and the effect
        TaskSound(r, r, pos);
        return;
    }
    // The finish celebration uses fixed entries: task_Sound[0], effect 11 at the origin and
    // good_JobSound[11]. pos is not used here.
    TaskSound(0, 11, {0, 0});
    GoodJobSound(11);
}

void GameManager::startLoop(const CompRef<AudioChannel>& channel, int index, bool isActive) {
    if (!channel) return;
    if (isActive) {
        const std::string* clip = entryAt(other_Sound, index);
        // With no such clip the channel is left as it was, so a loop already playing goes on.
        if (!clip) return;
        channel->clip = SoundClip{*clip};
        channel->loop = true;
        channel->play();
    } else {
        channel->stop();  // stopping never reads the table, so any index will do
        channel->loop = false;
    }
}

void GameManager::AudioSourceLoop(int index, bool isActive) { startLoop(loop_Audio, index, isActive); }

void GameManager::AudioFireLoop(int index, bool isActive) { startLoop(fireLoop_Audio, index, isActive); }

void GameManager::placeIndicator(const ObjRef& hint, Vec2 pos, Vec3 rot, bool isActive) {
    if (!hint) return;
    if (!isActive) {
        hint->hide();
        return;
    }
    hint->show();
    hint->setLocalPosition({pos.x, pos.y, 0});
    hint->setRotation(rot);
}

void GameManager::ArrowIndecator(Vec2 pos, Vec3 rot, bool isActive) { placeIndicator(arrowIndicator, pos, rot, isActive); }

void GameManager::JaliIndecator(Vec2 pos, Vec3 rot, bool isActive) { placeIndicator(jaliIndicator, pos, rot, isActive); }

void GameManager::IndicatorMove(Vec2 pos, Vec2 indPos, Vec3 indRot, bool istrue) {
    if (!istrue || !indicator) return;
    // Kept in fields because the repeat at the end of the glide reads the path from here, long
    // after this call has returned.
    movePos = {pos.x, pos.y, 0};
    indicatorPos = {indPos.x, indPos.y, 0};
    indicatorRot = indRot;
    isActive = true;
    indicator->show();
    engine().routines().start(object(), IndicatorRoutine());
}

// The pass under way sees isActive cleared and starts no other.
void GameManager::IndicatorStop() {
    isActive = false;
    if (indicator) indicator->hide();
}

Routine GameManager::IndicatorRoutine() {
    if (!indicator) co_return;
    indicator->setPosition(indicatorPos);
    indicator->setRotation(indicatorRot);
    co_await Wait(0.15f);
    if (!isActive || !indicator) co_return;
    // One pass is a 0.15 s pause at the start point and a 1 s glide, about 1.15 s in all. isActive
    // is tested again at the end, so a stop during the glide prevents the repeat.
    engine().tweens().move(*indicator, movePos, 1.0f).onComplete([this] {
        if (isActive) IndicatorMove(movePos.xy(), indicatorPos.xy(), indicatorRot, true);
    });
}

void GameManager::SettingButton(bool isTrue, Vec2 pos) {
    if (!setting_Btn) return;
    if (isTrue) {
        setting_Btn->setLocalPosition({pos.x, pos.y, 0});
        setting_Btn->show();
    } else {
        // is_Setting goes with the button: left set, it would keep the polls that respect it
        // ignoring the pointer.
        is_Setting = false;
        setting_Btn->hide();
    }
}

void GameManager::Setting(bool isTrue) {
    is_Setting = isTrue;
    if (setting_Popup) setting_Popup->SetActive(isTrue);
}

void GameManager::Cross() {
    is_Setting = false;
    if (setting_Popup) setting_Popup->hide();
}

SceneObject* GameManager::clickedFace(int current) const {
    if (SceneObject* clicked = engine().selectedObject()) return clicked;
    // Without a clicked object the face comes from the popup's first child, with current as its
    // index there; a missing popup gives null.
    SceneObject* controls = setting_Popup ? setting_Popup->child(0) : nullptr;
    return controls ? controls->child(current) : nullptr;
}

void GameManager::swapFace(SceneObject* face, int shown) {
    if (!face) return;
    face->hide();
    // shown counts among the children of face's parent. If there is no such sibling, face stays
    // hidden and nothing takes its place.
    if (SceneObject* other = face->parent() ? face->parent()->child(shown) : nullptr) other->show();
}

void GameManager::Music() {
    // The face is found and swapped while isMusic still has its old value. Called from code with
    // the music on, this hides face 3 and shows face 1, and then the flag turns false.
    SceneObject* face = clickedFace(isMusic ? kMusicOnFace : kMusicOffFace);
    if (music_Audio) {
        if (isMusic) music_Audio->stop();
        else music_Audio->play();
    }
    swapFace(face, isMusic ? kMusicOffFace : kMusicOnFace);
    isMusic = !isMusic;
}

void GameManager::Sound() {
    SceneObject* face = clickedFace(isSound ? kSoundOnFace : kSoundOffFace);
    // music_Audio is left out because Music() switches it. These channels are enabled or disabled
    // by the inverse of the old flag: isSound true disables them.
    for (const CompRef<AudioChannel>* channel : {&otherSound_Audio, &taskSound_Audio, &goodJob_Audio, &fireLoop_Audio, &loop_Audio})
        if (*channel) (*channel)->setEnabled(!isSound);
    swapFace(face, isSound ? kSoundOffFace : kSoundOnFace);
    isSound = !isSound;
}

void GameManager::SceneLoad(bool isTrue) {
    leaveThroughLoading(isTrue ? 1 : engine().activeScene(), isTrue, false);
    AdsScript::is_Ads = true;
    if (setting_Popup) setting_Popup->hide();  // is_Setting stays: the next scene's ads component clears it
    // This object outlives the scene, so its loops and hints have to be ended here. The 4 has no
    // effect, since stopping does not read the table.
    AudioSourceLoop(4, false);
    AudioFireLoop(4, false);
    ArrowIndecator({0, 0}, {0, 0, 0}, false);
    JaliIndecator({0, 0}, {0, 0, 0}, false);
}

}  // namespace thimble
