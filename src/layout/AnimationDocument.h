#pragma once
// What the layout framework asks of the animation document, which derives from clsLumenDoc
// and implements this.

class clsLumenDoc;

class AnimationDocument {
public:
    // The play state while the preview runs.
    static constexpr int kPlaying = 2;

    virtual ~AnimationDocument() = default;
    // 2 while the preview plays, 0 when it is stopped.
    virtual int GetPlayState() const = 0;
    // The page being edited: the background page while background editing is on and the
    // preview is not playing, else the current frame; null when there is none.
    virtual clsLumenDoc* GetCurrentFrame() = 0;
    // The background page embedded in the animation.
    virtual clsLumenDoc* GetBackgroundPage() = 0;
};
