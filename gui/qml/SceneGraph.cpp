#include "gui/qml/SceneGraph.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>
#include <optional>

namespace Gui::Qml::SceneGraph {

namespace {

// The renderer string of the default OpenGL context, or nothing when none can be made current.
std::optional<QByteArray> openGlRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

}  // namespace

bool isSoftwareRasteriser(const QByteArray& renderer) {
    // Mesa's rasterisers (llvmpipe, softpipe, the older swrast and its "Software Rasterizer") and
    // SwiftShader.
    static constexpr std::array names{"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"};
    const QByteArray lower = renderer.toLower();
    for (const char* name : names)
        if (lower.contains(name))
            return true;
    return false;
}

QString chooseRenderer() {
    for (const char* variable : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return QStringLiteral("%1=%2 names the renderer").arg(QLatin1String(variable), qEnvironmentVariable(variable));
    }
    const std::optional<QByteArray> renderer = openGlRenderer();
    if (!renderer) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return QStringLiteral("no OpenGL context can be made: the software renderer draws the windows");
    }
    const QString name = QString::fromLatin1(*renderer);
    if (isSoftwareRasteriser(*renderer)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return QStringLiteral("OpenGL is drawn by the processor (%1): the software renderer draws the windows").arg(name);
    }
    return QStringLiteral("OpenGL draws the windows (%1)").arg(name);
}

}  // namespace Gui::Qml::SceneGraph
