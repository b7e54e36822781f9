#pragma once
// Shared state of the whole run that several scenes read and write. Never persisted,
// never instantiated: every member is static.
#include <vector>

#include "platform/object.h"

namespace thimble {

class GameController {
public:
    GameController() = delete;

    static inline int Counter = 0;          // progress inside an activity (the current measurement)
    static inline int mapScene_Id = 0;      // the road: 1 saree, 0 maxi
    static inline bool stop = false;        // a pick-up or scripted step is in progress; gates every poll
    static inline bool isRate_US = false;   // the rate-us popup has been closed in this run
    static inline bool isActive = false;
    static inline ObjRef watch_Video;
    static inline int id = 1;

    // Marks the selection as made and loads `scene` directly, with the menu as the next target.
    static void SceneLoad(int scene);

    // Forwarders to the shared tool (ToolDrag::Instance()); each does nothing while there is none.
    static void OnMouseEnter(SceneObject& obj, SceneObject* other, Vec3 rot, Vec2 scale);
    static void OnMouseDrag(SceneObject& tmp, SceneObject& other, bool isTrue);
    static void OnMouseDown();
    static void SoundPartilce(bool isTrue, Vec2 pos);
    static void CleaningItemsCleaning(const std::vector<ObjRef>& pre_dirts, const std::vector<ObjRef>& next_dirts,
                                      int counter, int pos_counter, SceneObject* previous_Tool, SceneObject* next_Tool,
                                      const std::vector<Vec2>& pos, Vec2 exit_Pos, bool isTrue);

private:
    static inline int selectionIndex = 0;
};

}  // namespace thimble
