// The measuring process of outside text (base/OutsideText.h): the application's own program started
// with `argument`, which lays each trial's view out as the window does, with the same components,
// theme and fonts, at the narrowest width the view can have, and says what each took.
#pragma once

#include "base/OutsideText.h"

#include <functional>
#include <memory>

namespace ZeltoImageCompressor::OutsideTextTrials {

// The views, laid out in this process as the window lays them out: what the measuring process
// measures, and what tests of it compare with. Needs an application object; Qt Quick's views are
// drawn off screen by the software renderer or, given `openGl`, with OpenGL by the basic render
// loop once startDrawing is called (the graphics API chosen before the first window).
class Layouts {
public:
    explicit Layouts(bool openGl = false);
    ~Layouts();
    // Lays `view` out with `values` (base/OutsideText.h), draws it and takes it away again. Given
    // `afterField`, release notes are laid out field by field, each told once laid out.
    void layOut(Base::OutsideText::View view, const QStringList& values,
                const std::function<void(qsizetype)>& afterField = {});
    // Lays each view out once: what the first showing loads, the window loaded long before.
    void warmUp(Base::OutsideText::View view);
    // Under OpenGL the views are laid out but not drawn until this is called: the first drawing
    // makes the process's connection to the display and its context, which a forked process must
    // not share. The software renderer draws from the start.
    void startDrawing();
    // The next view draws every glyph anew, as the window draws one it has not drawn before,
    // whatever the views before it drew.
    void forgetGlyphs();
    // False once a view could not be made.
    bool ok() const;
    bool openGl() const { return openGl_; }

private:
    class Quick;
    std::unique_ptr<Quick> quick_;
    bool openGl_ = false;
    bool drawing_ = false;
};

// The first argument that makes the program the measuring process.
inline constexpr char argument[] = "--lay-out-outside-text";

// Reads the trials on standard input, answers on standard output; returns the exit code.
int run(int argc, char** argv);

}  // namespace ZeltoImageCompressor::OutsideTextTrials
