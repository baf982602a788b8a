#pragma once
// Named scenes for the screenshot program: each builds a window of the program in a state
// worth looking at. A file NAME_scenes.cpp in this folder adds its scenes with
// QUILLARET_SCENE; the program renders each into NAME.png.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace screenshots {

struct Scene {
    std::string name;
    // Builds the window; the program shows it and lets it settle for 200 ms (a scene may
    // queue mouse moves or focus changes for that time) before taking the picture.
    std::function<std::unique_ptr<QWidget>()> make;
};

std::vector<Scene>& Scenes();
bool AddScene(std::string name, std::function<std::unique_ptr<QWidget>()> make);

} // namespace screenshots

#define QUILLARET_SCENE_JOIN2(a, b) a##b
#define QUILLARET_SCENE_JOIN(a, b) QUILLARET_SCENE_JOIN2(a, b)
// QUILLARET_SCENE("name") { return std::make_unique<...>(); }
#define QUILLARET_SCENE(name)                                                                      \
    static std::unique_ptr<QWidget> QUILLARET_SCENE_JOIN(MakeScene, __LINE__)();                   \
    static const bool QUILLARET_SCENE_JOIN(sceneAdded, __LINE__) =                                 \
        ::screenshots::AddScene(name, &QUILLARET_SCENE_JOIN(MakeScene, __LINE__));                 \
    static std::unique_ptr<QWidget> QUILLARET_SCENE_JOIN(MakeScene, __LINE__)()
