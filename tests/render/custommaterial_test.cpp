/*
 * Checks custom materials all the way from a JSON definition to the colour of a drawn pixel. Most
 * tests write a definition and its shaders into the folder of a Stage, let
 * CustomMaterial::generate() read them, put the material on a wall or a cube and sample the
 * picture with colorAt(). Others look at the properties alone: which of them materials share, and
 * what survives when a definition is generated again. Expected colours are worked out from the
 * light and the property values, and the sky gets a colour of its own where a test has to tell an
 * undrawn object from a drawn one.
 */
#include "core/paths.h"
#include "support/compare.h"
#include "support/files.h"
#include "support/reach.h"
#include "support/stage.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace ovra;
using test::secretMark;
using test::Stage;

namespace {

QJsonObject json(const QByteArray& text)
{
    // Single quotes spare the definitions their escapes, but a text can't contain an apostrophe.
    // Text that doesn't parse gives an empty object without any notice.
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

CustomMaterialPtr generated(const QString& path, const QJsonObject& definition)
{
    const CustomMaterialPtr material = CustomMaterial::create();
    // The object is written as it is, so a definition can hold values of the wrong type.
    material->generate(test::writeFile(path, QJsonDocument(definition).toJson()), true);
    return material;
}

/// Files by their paths in a world's folder. One whose content begins with "->" is a link to the
/// rest.
using Files = QMap<QString, QString>;

/// Shows its texture where it has one, and otherwise the green of the file that it includes.
QString ownShader(const QString& moreIncludes = {})
{
    // glow() is defined only in the shared file, so drawing green also proves that an include
    // above the shader's own folder was found. Further includes come after that one.
    return "#pragma include <surface.frag>\n"
           "#pragma include \"../Common/shared.glsl\"\n"
           + moreIncludes
           + "\nuniform sampler2D u_image;\n"
             "uniform bool u_hasImage;\n"
             "void surface(inout Material material)\n"
             "{\n"
             "    material.emission = u_hasImage ? texture(u_image, v_texCoord).rgb : glow();\n"
             "}\n";
}

QString definitionText(const QString& vertex, const QString& fragment, const QString& texture)
{
    // The display name carries the mark that the test later looks for in the messages, so a
    // message that quotes the definition is noticed. The toggle names the uniform that tells the
    // shader whether there is a texture.
    const QJsonObject image{{"name", "image"},        {"displayName", secretMark},
                            {"uniform", "u_image"},   {"type", "texture"},
                            {"toggle", "u_hasImage"}, {"value", texture}};
    const QJsonObject definition{{"name", "Own"},
                                 {"vertex_shader", vertex},
                                 {"fragment_shader", fragment},
                                 {"uniforms", QJsonArray{image}}};
    return QJsonDocument(definition).toJson();
}

} // namespace

// Tests that draw or write files make a Stage of their own, so each of them, and each data row,
// starts with a new folder and scene.
class CustomMaterialTest : public QObject
{
    Q_OBJECT

private slots:
    void renderStates_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("blend");
        QTest::addColumn<int>("cull");
        QTest::addColumn<QString>("flags");

        // The definition doubles as the name of its row, so a failure shows the text that caused
        // it.
        const auto row = [](const char* text) -> QTestData& {
            return QTest::newRow(text) << QByteArray(text);
        };
        // An empty definition shows the defaults: each flag is on, and the layer is 1000.
        row("{}") << 1000 << 0 << 2 << "111111";
        // The capital in 'Opaque' does no harm, as the layer is 2000 and not the default. A 0 is a
        // number and not a bool, so zWrite keeps its default and the first flag stays 1.
        row("{'renderLayer': 'Opaque', 'cullMode': 'none', 'zWrite': 0}")
            << 2000 << 0 << 0 << "111111";
        row("{'renderLayer': 'alphaTested', 'cullMode': 'front', 'zWrite': false, 'fog': false}")
            << 3000 << 0 << 1 << "010111";
        row("{'renderLayer': 'transparent', 'blendMode': 'normal', 'castShadows': false, "
            "'lighting': false}")
            << 4000 << 1 << 2 << "111010";
        row("{'renderLayer': 'overlay', 'blendMode': 'add', 'cullMode': 'frontAndBack', "
            "'depthTest': false, 'receiveShadows': false}")
            << 5000 << 2 << 3 << "101101";
    }

    void renderStates()
    {
        QFETCH(QByteArray, definition);
        CustomMaterial material;
        material.setRenderStatesFromJson(json(definition));

        QTEST(int(material.renderLayer), "layer");
        QTEST(int(material.blendType), "blend");
        QTEST(int(material.cullMode), "cull");
        // One digit for each flag, in the order of the list below: "010111" has zWrite and fog off
        // and the other four on.
        QString flags;
        for (const bool flag : {material.zWrite, material.depthTest, material.fog,
                                material.castShadows, material.receiveShadows, material.lighting})
            flags += flag ? '1' : '0';
        QTEST(flags, "flags");
    }

    void generatingAgainKeepsTheProperties()
    {
        Stage stage;
        // A first texture is a file beside the definition.
        const QString picture = test::writeFile(stage.folder.filePath("a.png"), {});
        const CustomMaterialPtr material = stage.customMaterial("", json(R"({'uniforms': [
            {'name': 'size', 'displayName': 'Size', 'type': 'float', 'min': 1, 'max': 9, 'value': 2},
            {'name': 'unknown', 'type': 'matrix'},
            {'name': 'picture', 'type': 'texture', 'value': 'a.png'}]})"));
        const PropertyList properties = material->getProperties();
        // The uniform of an unknown type is left out, without stopping the ones after it.
        QCOMPARE(properties.size(), 2);
        const auto size = properties[0].staticCast<FloatProperty>();
        QCOMPARE(std::tie(size->displayName, size->minValue, size->maxValue, size->value),
                 std::make_tuple("Size", 1.0f, 9.0f, 2.0f));
        // An id is the place in the definition's list and not in the material's: the skipped
        // uniform still counts, so the picture has 2.
        QCOMPARE(properties[1]->id, 2);
        // The definition says only "a.png"; the property holds the full path of the file beside
        // it.
        QCOMPARE(properties[1]->getValue(), picture);
        QCOMPARE(material->getFirstTexturePropertyName(), "picture");

        const QString path = stage.folder.filePath(material->getName());
        material->setValue("size", 5);
        material->generate(path, true);
        // This compares pointers: generating again keeps the very same property objects, so
        // whoever holds them, such as this list, goes on seeing the material's values.
        QCOMPARE(material->getProperties(), properties);
        QCOMPARE(size->value, 5.0f);

        // Only without its properties does the material go back to the definition, where the size
        // is 2 and not the 5 that was set.
        material->clearProperties();
        material->generate(path, true);
        QCOMPARE(material->getProperties().first()->getValue().toFloat(), 2.0f);
    }

    void materialsShareWhatTheyHaveNotChanged()
    {
        Stage stage;
        const CustomMaterialPtr first = stage.customMaterial("", json(R"({'uniforms': [
            {'name': 'size', 'type': 'float', 'value': 2},
            {'name': 'tint', 'type': 'color', 'value': 'red'}]})"));
        const CustomMaterialPtr second = CustomMaterial::create();
        // The second material reads the same file as the first, and both then point to one set of
        // property objects.
        second->generate(stage.folder.filePath(first->getName()), true);
        // This list keeps the original objects, so the checks further down can show that no later
        // edit reached them.
        const PropertyList defined = first->sharedProperties();
        QCOMPARE(second->sharedProperties(), defined);

        // A value that stays as it was changes nothing; another takes a copy of that one alone.
        second->setValue("size", 2);
        QCOMPARE(second->sharedProperties(), defined);
        second->setValue("size", 3);
        // The lists hold pointers, so unequal entries are separate objects, whatever their values.
        QVERIFY(second->sharedProperties()[0] != defined[0]);
        QCOMPARE(second->sharedProperties()[1], defined[1]);

        // A duplicate copies what its original changed. Edits in place go to the editor's own.
        const CustomMaterialPtr copy = second->duplicate();
        QVERIFY(copy->sharedProperties()[0] != second->sharedProperties()[0]);
        QCOMPARE(copy->sharedProperties()[1], defined[1]);
        // Asking for getProperties() gives the copy objects of its own. Without that step, the
        // blue would end up in the tint that the other materials still share.
        copy->getProperties()[0]->setValue(4);
        copy->getProperties()[1]->setValue(QColor(Qt::blue));
        QCOMPARE(second->sharedProperties()[0]->getValue(), 3.f);
        QCOMPARE(defined[0]->getValue(), 2.f);
        QCOMPARE(defined[1]->getValue(), QColor(Qt::red));
        QCOMPARE(copy->sharedProperties()[1]->getValue(), QColor(Qt::blue));
    }

    void builtInProperties_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::newRow("Default") << "Default";
        QTest::newRow("DefaultAnimated") << "DefaultAnimated";
    }

    // One white wall is drawn again and again, each time with a new material that sets only the
    // values in question. The light has an intensity of 0.5, so plain white comes out as 128, the
    // base for the numbers below.
    void builtInProperties()
    {
        QFETCH(QString, definition);
        Stage stage;
        const MeshNodePtr wall = stage.addWall(4, 0, {});
        stage.addLight(LightType::Directional, {})->intensity = 0.5f;
        // The height picks the place on the wall, which decides between the bands of a picture.
        const auto with = [&](const QVariantMap& values, float y = 0) {
            wall->setMaterial(Stage::material(values, definition));
            return stage.colorAt({0, y, 0});
        };
        const QColor red = Qt::red;
        const QColor black = Qt::black;
        QCOMPARE(Stage::material({}, definition)->getName(), definition);

        COMPARE_NEAR(with({{"diffuseColor", red}}), QColor(128, 0, 0));
        // Emission is added to the lit white: red is 128 + 255, cut to 255, while green and blue
        // stay at 128.
        COMPARE_NEAR(with({{"emissionColor", red}}), QColor(255, 128, 128));

        // The first colour is the upper band. The green has an alpha of 100, which counts for
        // nothing until useAlpha is set; then the band is no longer seen.
        const QString bands = stage.imageFile({Qt::red, QColor(0, 255, 0, 100)});
        COMPARE_NEAR(with({{"diffuseTexture", bands}}, 1), QColor(128, 0, 0));
        COMPARE_NEAR(with({{"diffuseTexture", bands}}, -1), QColor(0, 128, 0));
        COMPARE_NEAR(with({{"diffuseTexture", bands}, {"useAlpha", true}}, -1), black);
        // At a scale of 2 the bands are half as tall, so y = 1 moves from red into green, and red
        // is found again at 2.5.
        COMPARE_NEAR(with({{"diffuseTexture", bands}, {"textureScale", 2}}, 1), QColor(0, 128, 0));
        COMPARE_NEAR(with({{"diffuseTexture", bands}, {"textureScale", 2}}, 2.5f),
                     QColor(128, 0, 0));

        // Seen head-on, a highlight is (shininess + 2) / 2 times its colour.
        QVariantMap glossy{{"diffuseColor", black}, {"specularColor", "#404040"}, {"shininess", 2}};
        COMPARE_NEAR(with(glossy), QColor(64, 64, 64));
        glossy["shininess"] = 6;
        glossy["specularTexture"] = stage.imageFile({Qt::blue});
        COMPARE_NEAR(with(glossy), QColor(0, 0, 128));

        // This normal leans by 60 degrees.
        const QString leaning = stage.imageFile({QColor(238, 128, 191)});
        COMPARE_NEAR(with({{"normalTexture", leaning}}), QColor(64, 64, 64));
        COMPARE_NEAR(with({{"normalTexture", leaning}, {"normalIntensity", 0}}),
                     QColor(128, 128, 128));

        const QVariantMap mirror{{"reflectionTexture", stage.imageFile({Qt::blue, Qt::red})},
                                 {"reflectionInfluence", 0.5}};
        // Half of the lit white is 64, and half of the reflected blue adds 127 to its channel:
        // 191. The light doesn't dim the reflection.
        COMPARE_NEAR(with(mirror, 2), QColor(64, 64, 191));
        COMPARE_NEAR(with(mirror, -2), QColor(191, 64, 64));

        // Without the light, only the ambient part is left. The result is the mean of the scene's
        // grey and the material's red: (128 + 255) / 2 is about 192, and 128 / 2 is 64.
        stage.scene->lights.first()->visible = false;
        stage.scene->setAmbientColor({128, 128, 128});
        COMPARE_NEAR(with({{"ambientColor", red}}), QColor(192, 64, 64));
    }

    void anUnreadableImageCountsAsNone()
    {
        Stage stage;
        const CustomMaterialPtr material =
            Stage::material({{"diffuseTexture", stage.imageFile({Qt::red})}});
        stage.addWall(4, 0, material);
        stage.addLight(LightType::Directional, {});
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::red));

        material->setValue("diffuseTexture", "gone.png");
        // White is what a wall without a texture shows in full light. Neither the earlier red nor
        // black may remain.
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::white));
        const PropertyList properties = material->getProperties();
        // Only the drawing does without the image. The property still holds the name that was set.
        QVERIFY(std::any_of(properties.begin(), properties.end(), [](const PropertyPtr& property) {
            return property->getValue() == "gone.png";
        }));
    }

    void ownShaderIsReloadedWhenEdited()
    {
        Stage stage;
        const CustomMaterialPtr material = stage.customMaterial(
            "material.emission = u_on ? u_tint * u_level * fresnel(material.normal, 2.0) : "
            "vec3(0);",
            json(R"({'uniforms': [{'uniform': 'u_tint', 'type': 'color', 'value': 'lime'},
                                  {'uniform': 'u_level', 'type': 'float', 'value': 0.5},
                                  {'uniform': 'u_on', 'type': 'bool', 'value': true}]})"),
            "uniform vec3 u_tint; uniform float u_level; uniform bool u_on;");
        stage.addWall(4, 0, material);
        // Lime at a level of 0.5 is 128 of green, so fresnel() has a factor of 1 on a wall that is
        // seen head-on.
        COMPARE_NEAR(stage.colorAt({}), QColor(0, 128, 0));

        // The edit is made on the property itself, and the next picture has to show it without
        // another generate().
        material->getProperties().first()->setValue(QColor(Qt::red));
        COMPARE_NEAR(stage.colorAt({}), QColor(128, 0, 0));

        // It may state a version of its own before it includes the frame.
        const QString path = stage.folder.filePath(material->getName());
        test::writeFile(path + ".frag",
                        "#version 150\n"
                            + test::readFile(path + ".frag").replace("? u_tint", "? u_tint.bgr"));
        // The definition is changed together with the shader, so one generate() has to pick up
        // both.
        test::writeFile(
            path + ".shader",
            test::readFile(path + ".shader").replace("\"name\"", "\"fog\": false, \"name\""));
        // The path goes without its ".shader" here. The tint is still the red from above, since
        // generating keeps the values, and .bgr turns it into blue.
        material->generate(path, true);
        COMPARE_NEAR(stage.colorAt({}), QColor(0, 0, 128));
        QVERIFY(!material->fog);
    }

    void materialsOfOneShaderKeepTheirValuesApart()
    {
        Stage stage;
        const auto make = [&](const QByteArray& uniforms) {
            return stage.customMaterial(
                "material.emission = u_tint + texture(u_map, vec2(0.5)).rgb;",
                json("{'uniforms': [" + uniforms + "]}"),
                "uniform vec3 u_tint; uniform sampler2D u_map;");
        };
        const QByteArray map = "{'name': 'map', 'uniform': 'u_map', 'type': 'texture'}";
        // The leading comma lets this text be put straight after the map.
        const QByteArray tint = ", {'uniform': 'u_tint', 'type': 'color', 'value': 'red'}";
        const CustomMaterialPtr full = make(map + tint);
        full->setValue("map", stage.imageFile({Qt::blue}));
        const CustomMaterialPtr untextured = make(map + tint);
        const CustomMaterialPtr cleared = make(map + tint);
        cleared->clearProperties();
        // The same shader text gives one program for both, so values set for one material could
        // stay behind for the next; the colours below show that they don't.
        QCOMPARE(full->program, untextured->program);

        // Against a white sky, a cube that wasn't drawn would show up in the checks, as white has
        // a red of 255.
        stage.scene->setSkyColor(Qt::white);
        stage.add("cube", {0, 0, 1}, full);
        stage.add("cube", {-3, 0, 0}, untextured);
        stage.add("cube", {3, 0, 0}, make(map));
        stage.add("cube", {0, 3, -1}, cleared);
        // Red tint plus blue map. Each cube is sampled on its front, one unit before its centre.
        COMPARE_NEAR(stage.colorAt({0, 0, 2}), QColor(Qt::magenta));
        // Blue here would be the map of the first material, left behind.
        COMPARE_NEAR(stage.colorAt({-3, 0, 1}), QColor(Qt::red));
        // This definition has no tint at all, so the red of the others must not reach it.
        COMPARE_NEAR(stage.colorAt({3, 0, 1}), QColor(Qt::black));
        QCOMPARE(stage.colorAt({0, 3, 0}).red(), 0);
    }

    // Each row gives the two shaders and the texture of a definition, the files to add or replace
    // in the world, the folder to open it by, and the colour to expect. $OUT and $WORLD stand for
    // folders that are only known when the test runs.
    void worldDefinitionsReadNothingOutside_data()
    {
        QTest::addColumn<QString>("vertex");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("texture");
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("world");
        QTest::addColumn<QColor>("color");

        const QString vertex = ":/assets/shaders/surface.vert";
        const QString own = "own.frag";
        // Green means that the shader ran without a texture. Blue is the sky, seen where a
        // material draws nothing.
        const QColor green = Qt::green;
        const QColor none = Qt::blue;
        const auto include = [](const QString& name) {
            return Files{{"Shaders/own.frag", ownShader("#pragma include \"" + name + "\"")}};
        };
        const Files linkedFolder{{"Shaders/out", "->$OUT"}};

        QTest::newRow("inside, and up but not out")
            << vertex << own << "../Textures/red.png" << Files() << "World" << QColor(Qt::red);
        // A link is judged by where it leads, so one that stays in the world is followed.
        QTest::newRow("inside through a link")
            << vertex << "alias.frag"
            << "" << Files{{"Shaders/alias.frag", "->$WORLD/Shaders/own.frag"}} << "World" << green;
        // Here the root is itself a link, so paths that were resolved have to be compared with a
        // resolved root.
        QTest::newRow("in a world that is reached through a link")
            << vertex << own << "../Textures/red.png" << Files() << "Linked" << QColor(Qt::red);

        QTest::newRow("absolute vertex shader")
            << "$OUT/secret.vert" << own << "" << Files() << "World" << none;
        QTest::newRow("absolute fragment shader") << vertex << "$OUT/secret.frag"
                                                  << "" << Files() << "World" << none;
        QTest::newRow("fragment shader up and out") << vertex << "../../outside/secret.frag"
                                                    << "" << Files() << "World" << none;
        QTest::newRow("shader through a linked file")
            << vertex << "leak.frag"
            << "" << Files{{"Shaders/leak.frag", "->$OUT/secret.frag"}} << "World" << none;
        QTest::newRow("shader through a linked folder") << vertex << "out/secret.frag"
                                                        << "" << linkedFolder << "World" << none;
        // The file outside holds the same text as the one it replaces, but it is the definition
        // itself that may not be read, so nothing is drawn.
        QTest::newRow("definition through a link")
            << "$OUT/secret.vert"
            << "$OUT/secret.frag"
            << "$OUT/secret.png" << Files{{"Shaders/Own.shader", "->$OUT/Own.shader"}} << "World"
            << none;

        // An include that may not be read is one that isn't there.
        QTest::newRow("include up and out")
            << vertex << own << "" << include("../../outside/secret.glsl") << "World" << green;
        QTest::newRow("include by an absolute path")
            << vertex << own << "" << include("$OUT/secret.glsl") << "World" << green;
        // The map already has the shader with its include; the link that the include leads to is
        // added to it.
        Files linkedInclude = include("leak.glsl");
        linkedInclude.insert("Shaders/leak.glsl", "->$OUT/secret.glsl");
        QTest::newRow("include through a linked file")
            << vertex << own << "" << linkedInclude << "World" << green;
        Files includeInLinkedFolder = include("out/secret.glsl");
        includeInLinkedFolder.insert(linkedFolder);
        QTest::newRow("include through a linked folder")
            << vertex << own << "" << includeInLinkedFolder << "World" << green;

        // A refused texture leaves the shader working, so the wall is green and not missing.
        QTest::newRow("absolute texture")
            << vertex << own << "$OUT/secret.png" << Files() << "World" << green;
        QTest::newRow("texture up and out")
            << vertex << own << "../../outside/secret.png" << Files() << "World" << green;
        QTest::newRow("texture through a link")
            << vertex << own << "../Textures/leak.png"
            << Files{{"Textures/leak.png", "->$OUT/secret.png"}} << "World" << green;
    }

    void worldDefinitionsReadNothingOutside()
    {
        QFETCH(QString, vertex);
        QFETCH(QString, fragment);
        QFETCH(QString, texture);
        QFETCH(Files, files);
        QFETCH(QString, world);
        QFETCH(QColor, color);

        Stage stage;
        stage.scene->setSkyColor(Qt::blue);
        const QDir top(stage.folder.path());
        const QString outside = top.filePath("outside");
        const QString ownWorld = top.filePath("World");
        // The text is taken by value, since replace() changes it in place.
        const auto placed = [&](QString text) {
            return text.replace("$OUT", outside).replace("$WORLD", ownWorld);
        };
        test::writeSecrets(outside);
        test::writeFile(outside + "/Own.shader",
                        definitionText(placed(vertex), placed(fragment), placed(texture)).toUtf8());

        QVERIFY(QDir().mkpath(ownWorld + "/Textures"));
        // This second name for the world's folder serves the row that opens it through a link.
        QVERIFY(QFile::link(ownWorld, top.filePath("Linked")));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(ownWorld + "/Textures/red.png"));
        test::writeFile(ownWorld + "/Common/shared.glsl",
                        "vec3 glow() { return vec3(0.0, 1.0, 0.0); }\n");
        test::writeFile(ownWorld + "/Shaders/own.frag", ownShader().toUtf8());
        test::writeFile(ownWorld + "/Shaders/Own.shader",
                        definitionText(placed(vertex), placed(fragment), placed(texture)).toUtf8());
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            const QString path = ownWorld + '/' + file.key();
            // QFile::link() doesn't replace an existing file, and some rows put a link where the
            // usual shader or definition was just written.
            QFile::remove(path);
            QDir().mkpath(QFileInfo(path).path());
            if (file->startsWith("->"))
                QVERIFY(QFile::link(placed(file->mid(2)), path));
            else
                test::writeFile(path, placed(*file).toUtf8());
        }

        // The watch starts after the files outside are written and before the material is
        // generated, so only what the material opens is counted.
        test::OpenedFiles opened(outside);
        const test::Messages messages;
        const QString root = top.filePath(world);
        const CustomMaterialPtr material = CustomMaterial::create();
        // The third argument is the folder that the definition has to stay in. For the linked
        // world it is the link's path and not the real one.
        material->generate(root + "/Shaders/Own.shader", true, root);
        stage.addWall(4, 0, material);

        // The panel shows a first texture, and a save stores it.
        const PropertyList properties = material->getProperties();
        // A refused definition has no properties, so there may be no first one to ask.
        const QString image =
            properties.isEmpty() ? QString() : properties[0]->getValue().toString();
        // A refused texture must not leave its path in the property either: the value is empty or
        // lies within the world.
        QVERIFY2(image.isEmpty() || isWithin(image, root), qPrintable(image));
        if (!image.isEmpty())
            material->setValue("image", image);
        // Drawing comes before the checks, so that files opened only for the picture are counted
        // too.
        const QColor drawn = stage.colorAt({});
        QCOMPARE(opened.take(), QStringList());
        QCOMPARE(messages.containing(secretMark), QStringList());
        COMPARE_NEAR(drawn, color);
    }

    void brokenDefinitionsDrawNothing()
    {
        Stage stage;
        stage.scene->setSkyColor(Qt::blue);
        const CustomMaterialPtr missing = CustomMaterial::create();
        // Nothing has been written at this path; the material must simply stay without a name and
        // properties.
        missing->generate(stage.folder.filePath("missing"), true);
        QVERIFY(missing->getName().isEmpty() && missing->getProperties().isEmpty());

        // Four ways to fail: a material that was never generated, a missing file, a shader that
        // doesn't compile, and a definition whose values have the wrong types.
        for (const CustomMaterialPtr& material :
             {CustomMaterial::create(), missing, stage.customMaterial("no GLSL"),
              generated(stage.folder.filePath("odd.shader"),
                        json("{'vertex_shader': 3, 'uniforms': [1, null, {'type': 'texture'}]}"))})
            stage.addWall(4, 0, material);
        // All the walls stand in the same place, so a single one that was drawn would hide the
        // blue sky.
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::blue));
    }
};

TARNWICK_TEST_MAIN(CustomMaterialTest)
#include "custommaterial_test.moc"
