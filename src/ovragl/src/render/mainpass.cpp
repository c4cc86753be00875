#include "render/mainpass.h"

#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "materials/material.h"
#include "render/meshpose.h"
#include "render/renderdata.h"
#include "render/shadowmap.h"
#include "render/submission.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace ovra {
namespace {

/// Beyond the units of the materials' textures, and beside the shadow map's.
constexpr int skyTextureUnit = ShadowMap::textureUnit + 1;

/// The fields of one entry of the shaders' light array.
struct LightUniforms
{
    explicit LightUniforms(int index) : prefix(QString("u_lights[%1].").arg(index)) {}

    void send(ShaderProgram& program, const LightNode& light) const
    {
        program.set(type, int(light.lightType));
        program.set(position, light.getGlobalPosition());
        program.set(distance, light.distance);
        program.set(direction, light.getLightDirection());
        program.set(cutOffAngle, light.spotCutOff);
        program.set(cutOffSoftness, light.spotCutOffSoftness);
        program.set(intensity, light.intensity);
        program.set(color, light.visible ? light.lightColor : QColor(Qt::black));
        program.set(constantAtten, 1.0f);
        program.set(linearAtten, 0.0f);
        program.set(quadraticAtten, 1.0f);
    }

    QString prefix;
    Uniform type{prefix + "type"};
    Uniform position{prefix + "position"};
    Uniform distance{prefix + "distance"};
    Uniform direction{prefix + "direction"};
    Uniform cutOffAngle{prefix + "cutOffAngle"};
    Uniform cutOffSoftness{prefix + "cutOffSoftness"};
    Uniform intensity{prefix + "intensity"};
    Uniform color{prefix + "color"};
    Uniform constantAtten{prefix + "constantAtten"};
    Uniform linearAtten{prefix + "linearAtten"};
    // Users' shaders know it by this spelling.
    Uniform quadraticAtten{prefix + "quadtraticAtten"};
};

int lightCountOf(const Scene& scene)
{
    return std::min(scene.lights.size(), MainPass::maxLights);
}

void sendLights(ShaderProgram& program, const Scene& scene)
{
    static const auto uniforms = [] {
        std::vector<LightUniforms> entries;
        for (int i = 0; i < MainPass::maxLights; ++i)
            entries.emplace_back(i);
        return entries;
    }();
    for (int i = 0; i < lightCountOf(scene); ++i)
        uniforms[i].send(program, *scene.lights.at(i));
}

/// Applies an item's render states while it lives, where they differ from the pass's own.
class ScopedStates
{
public:
    ScopedStates(GlFunctions* gl, const RenderStates& states) : gl(gl), states(states)
    {
        if (states.cullMode == CullMode::None)
            gl->glDisable(GL_CULL_FACE);
        else if (states.cullMode != CullMode::Back)
            gl->glCullFace(states.cullMode == CullMode::Front ? GL_FRONT : GL_FRONT_AND_BACK);
        if (!states.zWrite)
            gl->glDepthMask(GL_FALSE);
        if (!states.depthTest)
            gl->glDisable(GL_DEPTH_TEST);
        if (states.blendType != BlendType::None) {
            gl->glEnable(GL_BLEND);
            if (states.blendType == BlendType::Add)
                gl->glBlendFunc(GL_ONE, GL_ONE);
            else
                gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    ~ScopedStates()
    {
        if (states.blendType != BlendType::None)
            gl->glDisable(GL_BLEND);
        if (states.cullMode != CullMode::Back) {
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(GL_BACK);
        }
        if (!states.zWrite)
            gl->glDepthMask(GL_TRUE);
        if (!states.depthTest)
            gl->glEnable(GL_DEPTH_TEST);
    }

    Q_DISABLE_COPY_MOVE(ScopedStates)

private:
    GlFunctions* gl;
    const RenderStates& states;
};

/// Solid meshes may be drawn in any order, so they go from near to far, and the sky after them:
/// what is hidden then needs no shading. All else follows, since it draws over what is there.
///
/// The near side counts, which puts a wide ground before the things that stand on it. A software
/// renderer shades it while the many small things are still being sent, where, coming last, it
/// would keep the frame waiting after everything else was done.
float rankInLayer(const RenderItem& item, const RenderData& data)
{
    constexpr float farthest = std::numeric_limits<float>::max();

    const bool solid = item.type == RenderItemType::Mesh && item.mesh && item.zWrite
                       && item.depthTest && item.blendType == BlendType::None;
    if (!solid)
        return std::numeric_limits<float>::infinity();
    if (item.mesh == data.scene->skyMesh)
        return farthest;

    const BoundingSphere sphere = item.mesh->posedBoundingSphere();
    const float distance = item.worldMatrix.map(sphere.pos).distanceToPoint(data.eyePos)
                           - sphere.radius * item.worldMatrix.column(0).length();
    return std::isfinite(distance) ? distance : farthest;
}

std::vector<const RenderItem*> inDrawingOrder(const RenderData& data)
{
    const std::vector<RenderItem*>& items = data.scene->geometryRenderList.getItems();
    std::vector<std::tuple<RenderLayer, float, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(items[i]->renderLayer, rankInLayer(*items[i], data), i);
    std::sort(keys.begin(), keys.end());

    std::vector<const RenderItem*> ordered;
    ordered.reserve(items.size());
    for (const auto& key : keys)
        ordered.push_back(items[std::get<size_t>(key)]);
    return ordered;
}

} // namespace

MainPass::MainPass(const ShadowMap& shadowMap) : gl(currentGl()), shadowMap(shadowMap) {}

void MainPass::renderItems(const RenderData& data)
{
    preparedPrograms.clear();
    bindPassTextures(data);
    Submission submission(gl);
    for (const RenderItem* item : inDrawingOrder(data)) {
        if (item->type == RenderItemType::Mesh) {
            renderMesh(*item, data);
            submission.sent(item->mesh ? item->mesh->getElementCount() : 0);
        } else if (item->type == RenderItemType::ParticleSystem) {
            if (!particleShader)
                particleShader = ParticleRenderer::loadProgram();
            if (const ParticleSystemNodePtr system = item->particleSystem.toStrongRef())
                system->renderParticles(data, particleShader.data());
        }
    }
}

void MainPass::renderMesh(const RenderItem& item, const RenderData& data)
{
    if (!item.mesh || (item.cullable && !data.frustum.isSphereInside(item.boundingSphere)))
        return;

    if (item.material) {
        item.material->begin(gl, data.scene);
        if (item.material->unitsReached() > ShadowMap::textureUnit)
            passTexturesBound = false;
    } else if (item.shader)
        item.shader->use();

    ShaderProgram* program = item.material ? item.material->program.data() : item.shader;
    if (program && program->isLinked()) {
        if (std::find(preparedPrograms.begin(), preparedPrograms.end(), program)
            == preparedPrograms.end()) {
            sendPassUniforms(*program, data);
            preparedPrograms.push_back(program);
        }
        sendItemUniforms(*program, item, data);
        // Binding a texture, even the one already bound, has the driver take up all the textures
        // again at the next draw: about 2 microseconds a draw on a software renderer. So these
        // are bound again only after a material has reached their units.
        if (!passTexturesBound)
            bindPassTextures(data);
        const ScopedStates states(gl, item);
        const FrontFaceOf frontFace(gl, item.worldMatrix);
        item.mesh->draw(gl);
    }

    if (item.material) {
        item.material->end(gl, data.scene);
        if (item.material->unitsReached() > ShadowMap::textureUnit)
            passTexturesBound = false;
    }
}

void MainPass::bindPassTextures(const RenderData& data)
{
    shadowMap.bind();
    // Reflections show the sky, which is drawn there too, and changes with it.
    if (data.scene->skyTexture)
        data.scene->skyTexture->bind(skyTextureUnit);
    passTexturesBound = true;
}

void MainPass::sendPassUniforms(ShaderProgram& program, const RenderData& data) const
{
    program.set("u_viewMatrix", data.viewMatrix);
    program.set("u_projMatrix", data.projMatrix);
    program.set("u_eyePos", data.eyePos);
    program.set("u_sceneAmbient", toRgbVector(data.scene->ambientColor));

    program.set("u_fogData.color", data.fogColor);
    program.set("u_fogData.start", data.fogStart);
    program.set("u_fogData.end", data.fogEnd);

    program.set("u_shadowMap", ShadowMap::textureUnit);
    program.set("u_lightSpaceMatrix", shadowMap.getLightSpaceMatrix());
    program.set("u_shadowBounds", shadowMap.getShadowBounds());
    program.set("u_shadowLight", shadowMap.getLightIndex());
    program.set("u_skyTexture", skyTextureUnit);
    program.set("u_skyReflected", int(!data.scene->skyTexture.isNull()));

    sendLights(program, *data.scene);
}

void MainPass::sendItemUniforms(ShaderProgram& program, const RenderItem& item,
                                const RenderData& data) const
{
    static const Uniform normalMatrix("u_normalMatrix");
    static const Uniform fogEnabled("u_fogData.enabled");
    static const Uniform shadowEnabled("u_shadowEnabled");
    static const Uniform lightCount("u_lightCount");

    sendMeshPose(program, *item.mesh, item.worldMatrix);
    program.set(normalMatrix, item.worldMatrix.normalMatrix());
    program.set(fogEnabled, int(item.fog && data.fogEnabled));
    program.set(shadowEnabled, int(item.receiveShadows && shadowMap.hasShadows()));
    program.set(lightCount, item.lighting ? lightCountOf(*data.scene) : 0);
}

} // namespace ovra
