// How the windows' scenes are drawn. Qt Quick draws them with OpenGL, which draws the whole window
// at every frame, a spinner's tick included: on a graphics card that costs the processor little,
// but where OpenGL is itself drawn by the processor (a software rasteriser: virtual machines,
// remote sessions, a display without a card) a 20-pixel spinner costs the whole window's pixels 20
// times a second. There the software renderer, which redraws only what changed, draws them
// instead; so it does where no OpenGL context can be made at all. The controls draw the same on
// both: none of them needs a shader.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Gui::Qml::SceneGraph {

// Whether an OpenGL renderer (its GL_RENDERER string) is a rasteriser running on the processor.
bool isSoftwareRasteriser(const QByteArray& renderer);

// The renderer string of an OpenGL context made now on the application's platform, or nothing when
// none can be made current.
std::optional<QByteArray> openGlRenderer();

struct Choice {
    // The windows draw with the software renderer; else with a graphics API (OpenGL where nothing
    // names another), which draws text with distance fields made on the processor for each glyph.
    bool software = false;
    QString why;  // what was chosen and why, for the log
};

// Chooses the renderer of the windows to come: the software one where OpenGL is drawn by the
// processor or cannot be had, none where the environment already names a Qt Quick backend or
// graphics API (QT_QUICK_BACKEND, QSG_RHI_BACKEND), which then decides. Call once the application
// object exists and before the first window.
Choice chooseRenderer();

}  // namespace Gui::Qml::SceneGraph
