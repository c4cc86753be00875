/*
 * Draws with the graphics classes in a real GL context and checks pixels or GL state against
 * values worked out by hand. Each test gets a new device and render target from init(). Drawing
 * tests call beginPicture(), draw, and read the target back with toImage(), often reduced by
 * inkOf() to the rectangle that was touched. Test pictures and shaders are written to the home
 * folder first. After each test cleanup() asks GL for errors, so a bad call fails the test that
 * made it.
 */
#include "graphics/extras/resourcecache.h"
#include "graphics/font.h"
#include "graphics/mesh.h"
#include "graphics/particlerenderer.h"
#include "graphics/primitivebuilder.h"
#include "graphics/quads.h"
#include "graphics/renderdevice.h"
#include "graphics/rendertarget.h"
#include "graphics/shader.h"
#include "graphics/spriterenderer.h"
#include "graphics/texture2d.h"
#include "materials/colormaterial.h"
#include "render/renderdata.h"
#include "support/compare.h"
#include "support/files.h"
#include "support/glcontext.h"
#include "support/testmain.h"

#include <QPainter>

using namespace ovra;

namespace {

// The target's width and height in pixels. The expected coordinates below are worked out for 100,
// which makes one unit of clip space 50 pixels.
constexpr int side = 100;

QString homeFile(const QString& name)
{
    return QDir::home().filePath(name);
}

/// Writes a picture whose upper and lower halves have these colours.
QString writeImage(const QString& name, const QColor& top, const QColor& bottom, int size = 16)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(bottom);
    // The painter is a temporary, so it has finished with the image before save() runs.
    QPainter(&image).fillRect(0, 0, size, size / 2, top);
    image.save(homeFile(name));
    return homeFile(name);
}

/// The bounds of all that isn't black.
QRect inkOf(const QImage& image)
{
    // A null rectangle united with another gives the other, so the first lit pixel sets the
    // bounds. An all-black image returns the null rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).value() > 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class GraphicsTest : public QObject
{
    Q_OBJECT

    test::GlContext context;
    // Members are initialised in the order they are declared, so the context has to stand above
    // this line.
    GlFunctions* gl = context.gl();
    RenderDevicePtr device;
    RenderTargetPtr target;

    void beginPicture()
    {
        // The target is bound first, because the viewport and the clearing are meant for it.
        device->setRenderTarget(target);
        device->setViewport({0, 0, side, side});
        device->clear(QColor(Qt::black));
    }

private slots:
    void init()
    {
        device = RenderDevice::create();
        // Made at 10 by 10 and then grown to 100 by 100, so pictures come out right only if
        // resize() reaches the attached texture too.
        target = RenderTarget::create(10, 10);
        target->addTexture(Texture2D::create(10, 10, GL_RGBA));
        target->resize(side, side, true);
    }

    void cleanup() { QCOMPARE(gl->glGetError(), GLenum(GL_NO_ERROR)); }

    void anImageIsShownAndReadBackUpright_data()
    {
        QTest::addColumn<bool>("flipOnLoad");
        QTest::addColumn<bool>("flipOnDraw");
        // The colour expected in the upper half. Either leaving out the flip on load or adding one
        // on drawing turns the picture over, and blue comes out on top.
        QTest::addColumn<QColor>("top");
        QTest::newRow("as usual") << true << false << QColor(Qt::red);
        QTest::newRow("loaded unflipped") << false << false << QColor(Qt::blue);
        QTest::newRow("drawn flipped") << true << true << QColor(Qt::blue);
    }

    void anImageIsShownAndReadBackUpright()
    {
        QFETCH(bool, flipOnLoad);
        QFETCH(bool, flipOnDraw);
        const auto texture =
            Texture2D::load(writeImage("halves.png", Qt::red, Qt::blue), flipOnLoad);

        beginPicture();
        texture->bind(0);
        FullScreenQuad().draw(flipOnDraw);
        QTEST(target->toImage().pixelColor(50, 25), "top");
    }

    void aSharedTextureLastsUntilItsFileChanges()
    {
        const QString path = writeImage("shared.png", Qt::red, Qt::red);
        const auto first = Texture2D::loadShared(path);
        // An unchanged file gives the very same texture, while a ResourceCache makes its own.
        QCOMPARE(Texture2D::loadShared(path), first);
        QVERIFY(ResourceCache::create(device)->loadTexture(path, true) != first);

        // The new picture is 64 pixels wide instead of 16, so the width tells whether the file was
        // read again.
        writeImage("shared.png", Qt::red, Qt::blue, 64);
        QCOMPARE(Texture2D::loadShared(path)->getWidth(), 64);
        QFile::remove(path);
        QVERIFY(!Texture2D::loadShared(path));
    }

    void cubeFacesAreScaledAndMissingOnesBlack()
    {
        // One face is 4 texels wide and the other 2. Texel (3, 3) of the smaller one can be blue
        // only if it was scaled up to 4. The empty paths stand for faces without a picture.
        const auto cube =
            Texture2D::createCubeMap({}, writeImage("back.png", Qt::red, Qt::red, 4), {}, {}, {},
                                     writeImage("right.png", Qt::blue, Qt::blue, 2));
        const auto lastTexelOf = [&](GLenum face) {
            QImage image(4, 4, QImage::Format_RGBA8888);
            cube->bind(0);
            gl->glGetTexImage(face, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
            return image.pixelColor(3, 3);
        };
        QCOMPARE(lastTexelOf(GL_TEXTURE_CUBE_MAP_POSITIVE_Z), QColor(Qt::red));
        QCOMPARE(lastTexelOf(GL_TEXTURE_CUBE_MAP_POSITIVE_X), QColor(Qt::blue));
        QCOMPARE(lastTexelOf(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), QColor(Qt::black));
        QVERIFY(!Texture2D::createCubeMap({}, {}, {}, {}, {}, "missing.png"));
    }

    void anObjectIsFreedInTheContextThatMadeIt()
    {
        auto texture = Texture2D::create(4, 4, GL_RGBA);
        const GLuint name = texture->getTextureId();
        Texture2DPtr outlivesItsContext;
        {
            // While this context is current, the texture of the first one is dropped and one is
            // made that outlives the block. Neither may be deleted by name in the wrong context,
            // where the same number could belong to another object.
            const test::GlContext other;
            outlivesItsContext = Texture2D::create(4, 4, GL_RGBA);
            texture.clear();
        }
        context.makeCurrent();
        outlivesItsContext.clear();

        // Dropping the last pointer has only queued the texture. Its name stays valid until
        // freeReleasedObjects() runs with its own context current.
        QVERIFY(gl->glIsTexture(name));
        GpuContext::current()->freeReleasedObjects();
        QVERIFY(!gl->glIsTexture(name));
    }

    void includesAreExpandedAndCyclesStopped()
    {
        test::writeFile(homeFile("inner.glsl"), "inner\n#pragma include \"outer.glsl\"");
        const QString outer =
            test::writeFile(homeFile("outer.glsl"), "first\r\n"
                                                    "#pragma include \"inner.glsl\"\n"
                                                    " #pragma include \"indented.glsl\"\n"
                                                    "#pragma include <color.frag>\n"
                                                    "#pragma include nothing\n"
                                                    "last");
        // QtTest fails the test if this message never comes, so the cycle has to be reported as
        // well as stopped.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("includes itself"));
        QCOMPARE(loadShaderSource(outer),
                 "first\ninner\n\n#line 3\n#line 3\n #pragma include \"indented.glsl\"\n"
                     + test::readFile(":/assets/shaders/color.frag")
                     + "\n#line 5\n\n#line 6\nlast");
    }

    void programsAreSharedUntilTheirSourceChanges()
    {
        const QByteArray source = test::readFile(":/assets/shaders/color.frag");
        const auto load = [](const QByteArray& text) {
            return loadShaderProgram(":/assets/shaders/color.vert",
                                     test::writeFile(homeFile("own.frag"), text));
        };
        // The text is the same but the path differs, so sharing must go by content. A mere comment
        // at the end is enough for another program.
        QCOMPARE(load(source), ColorMaterial().program);
        QVERIFY(load(source + "// edited") != ColorMaterial().program);

        const ShaderProgramPtr broken = load("not a shader");
        // A failed program is still an object. It refuses use(), and setting a value on it must
        // leave no GL error for cleanup() to find.
        QVERIFY(!broken->use());
        broken->set("color", QColor(Qt::red));
    }

    void aShaderKnowsItsInputs()
    {
        const auto shader = ResourceCache::create(device)->loadShader(
            ":/assets/shaders/sprite.vert", ":/assets/shaders/sprite.frag");
        QCOMPARE(shader->attributes["a_texCoord"].location, int(VertexAttribLocation::a_texCoord));
        QCOMPARE(shader->getUniform("u_projMatrix")->type, GLenum(GL_FLOAT_MAT4));
        QCOMPARE(shader->samplers.keys(), QStringList{"tex"});
        // Samplers are kept apart from the other uniforms.
        QVERIFY(!shader->getUniform("tex"));
    }

    void theDeviceSendsOnlyChangesUnlessForced()
    {
        device->setBlendState(BlendState::AlphaBlend);
        QVERIFY(gl->glIsEnabled(GL_BLEND));
        // This goes behind the device's back. The device still believes blending is on, so the
        // next call sends nothing, and only the forced one restores it.
        gl->glDisable(GL_BLEND);
        device->setBlendState(BlendState::AlphaBlend);
        QVERIFY(!gl->glIsEnabled(GL_BLEND));
        device->setBlendState(BlendState::AlphaBlend, true);
        QVERIFY(gl->glIsEnabled(GL_BLEND));
    }

    void theDeviceDrawsIntoLooseTextures()
    {
        const auto texture = Texture2D::create(side, side, GL_RGBA);
        device->setRenderTarget({texture}, Texture2D::create(side, side, GL_DEPTH_COMPONENT));
        device->clear(QColor(Qt::green));

        // The target serves only to read the loose texture back. Its last pixel shows that the
        // clearing covered all of it.
        target->clearTextures();
        target->addTexture(texture);
        QCOMPARE(target->toImage().pixelColor(99, 99), QColor(Qt::green));
    }

    void aWireConeHangsFromTheOrigin()
    {
        ColorMaterial material;
        beginPicture();
        material.begin(gl, {});
        for (const char* matrix : {"u_worldMatrix", "u_viewMatrix", "u_projMatrix"})
            material.program->set(matrix, QMatrix4x4());
        PrimitiveBuilder::createWireCone(0.5f)->draw(gl, &material);

        const QRect ink = inkOf(target->toImage());
        // With identity matrices a size of 0.5 is 25 pixels, so the cone should span columns 25 to
        // 75 and rows 50 to 75. The two rectangles allow about a pixel either way.
        QVERIFY(QRect(24, 49, 52, 27).contains(ink) && ink.contains(QRect(26, 51, 48, 23)));
    }

    void particlesFaceTheCameraAndBlend()
    {
        RenderData frame;
        // Twenty units across 100 pixels make 5 pixels a unit. Seen from +X, -Z points right, so
        // the particle's centre is at column 50 + 2 * 5 = 60 and row 50 - 4 * 5 = 30. A scale of 2
        // reaches 10 pixels each way.
        frame.projMatrix.ortho(-10, 10, -10, 10, 0, 100);
        frame.viewMatrix.lookAt({20, 0, 0}, {}, {0, 1, 0});
        Particle particle;
        particle.position = {0, 4, -2};
        particle.scale = 2;

        ParticleRenderer renderer;
        renderer.texture = Texture2D::load(writeImage("spark.png", {100, 0, 0}, {0, 0, 100}));
        for (const bool additive : {true, false}) {
            renderer.additive = additive;
            beginPicture();
            renderer.render(ParticleRenderer::loadProgram().data(), frame, {particle, particle});
            const QImage picture = target->toImage();
            QCOMPARE(inkOf(picture), QRect(50, 20, 20, 20));
            // Two equal particles overlap: added, their red is 100 + 100 = 200; blended, the
            // opaque upper one leaves 100.
            COMPARE_NEAR(picture.pixelColor(60, 25), QColor(additive ? 200 : 100, 0, 0));
        }
    }

    void spritesAreTintedAndPlacedInPixels()
    {
        const auto halves = Texture2D::load(writeImage("halves.png", Qt::white, Qt::blue), false);
        const auto green = Texture2D::load(writeImage("green.png", Qt::green, Qt::green));
        const auto sprites = SpriteRenderer::create(device);

        beginPicture();
        sprites->begin();
        sprites->draw(halves, {10, 20}, Qt::white);
        sprites->draw(halves, {30, 20}, Qt::red);
        sprites->draw(green, {50, 20}, Qt::white);
        sprites->end();

        const QImage picture = target->toImage();
        // Three sprites of 16 pixels start at columns 10, 30 and 50, so the ink ends at 65 and is
        // 56 wide. Row 32 is in the lower half of a sprite, row 24 in the upper.
        QCOMPARE(inkOf(picture), QRect(10, 20, 56, 16));
        QCOMPARE(picture.pixelColor(18, 32), QColor(Qt::blue));
        QCOMPARE(picture.pixelColor(38, 24), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(58, 24), QColor(Qt::green));
    }

    void textAdvancesByGlyphAndSkipsUnknownCharacters()
    {
        const FontPtr font = Font::create(device, 20);
        const auto sprites = SpriteRenderer::create(device);
        const auto inkOfText = [&](const QString& text) {
            beginPicture();
            sprites->begin();
            sprites->drawString(font, text, {8, 8}, Qt::white);
            sprites->end();
            return inkOf(target->toImage());
        };

        const QRect letter = inkOfText("H");
        QVERIFY(letter.height() > 10 && letter.height() < font->glyphs['H'].height);
        // A space draws nothing but moves what follows by its width. The Cyrillic letter in the
        // next check neither draws nor moves anything.
        QCOMPARE(inkOfText(" H"), letter.translated(font->glyphs[' '].width, 0));
        QCOMPARE(inkOfText("жH"), letter);
        QVERIFY(!inkOfText("€").isEmpty());
    }
};

TARNWICK_TEST_MAIN(GraphicsTest)
#include "graphics_test.moc"
