/*
 * Decides how Qt Quick will draw by probing OpenGL and turning the finding into a Choice.
 * chooseRenderer looks at the environment first and returns without probing when a backend or an
 * API is named there. Otherwise openGlRenderer asks a short-lived context for its renderer string,
 * and isSoftwareRasteriser matches that against known names. The graphics API is set only on the
 * two paths where the probe itself leads to the software renderer.
 */
#include "gui/qml/SceneGraph.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>
#include <optional>

namespace Gui::Qml::SceneGraph {

std::optional<QByteArray> openGlRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return std::nullopt;
    // The functions need a current context and the string belongs to the driver, so it is copied
    // into a QByteArray before doneCurrent.
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

bool isSoftwareRasteriser(const QByteArray& renderer) {
    // Mesa's rasterisers (llvmpipe, softpipe, the older swrast and its "Software Rasterizer") and
    // SwiftShader.
    static constexpr std::array names{"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"};
    // A name may sit anywhere in the string: "llvmpipe (LLVM 15.0.6, 256 bits)" matches, while a
    // driver that merely mentions LLVM does not.
    const QByteArray lower = renderer.toLower();
    for (const char* name : names)
        if (lower.contains(name))
            return true;
    return false;
}

Choice chooseRenderer() {
    // A Qt Quick backend named wins over a graphics API named; of the backends, only the software
    // one (under either of its names) draws without a graphics API.
    if (const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND"); !backend.isEmpty())
        return {backend == QLatin1String("software") || backend == QLatin1String("softwarecontext"),
                QStringLiteral("QT_QUICK_BACKEND=%1 names the renderer").arg(backend)};
    if (const QString api = qEnvironmentVariable("QSG_RHI_BACKEND"); !api.isEmpty())
        return {false, QStringLiteral("QSG_RHI_BACKEND=%1 names the renderer").arg(api)};
    const std::optional<QByteArray> renderer = openGlRenderer();
    if (!renderer) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return {true, QStringLiteral("no OpenGL context can be made: the software renderer draws the windows")};
    }
    const QString name = QString::fromLatin1(*renderer);
    if (isSoftwareRasteriser(*renderer)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return {true, QStringLiteral("OpenGL is drawn by the processor (%1): the software renderer draws the windows").arg(name)};
    }
    // Nothing is set on this path, so Qt Quick keeps its own choice of API.
    return {false, QStringLiteral("OpenGL draws the windows (%1)").arg(name)};
}

}  // namespace Gui::Qml::SceneGraph
