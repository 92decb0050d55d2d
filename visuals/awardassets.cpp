#include "awardassets.h"

AwardAssets AwardAssets::read(const QString &model, const QString &texture)
{
    AwardAssets assets;
    assets.model = model;
    assets.texture = texture;
    assets.mesh = QvStl::readArrays(QStringLiteral(":/model/%1.stl").arg(model),
                                    QStringLiteral(":/model/%1.buf").arg(model));
    if (!texture.isEmpty()) {
        // QOpenGLTexture converts to this layout itself; done here, it is off
        // the GL thread.
        assets.textureImage = QImage(QStringLiteral(":/texture/%1.png").arg(texture))
                                      .convertToFormat(QImage::Format_RGBA8888);
    }
    return assets;
}
