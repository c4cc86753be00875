#include "render/shadowmap.h"

#include "graphics/mesh.h"
#include "graphics/shaderprogram.h"
#include "render/mainpass.h"
#include "render/meshpose.h"
#include "render/submission.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/scene.h"

#include <cmath>

namespace ovra {
namespace {

constexpr QRect wholeMap(0, 0, ShadowMap::size, ShadowMap::size);

/// How far, in texels, the shaders' filter spreads a shadow beyond its caster.
constexpr int filterReach = 5;

/// A hidden or black light, or one beyond those that the shaders take, would cast a shadow that
/// dims nothing.
bool shines(const LightNode& light)
{
    return light.visible && light.intensity > 0 && light.lightColor.rgb() != qRgb(0, 0, 0);
}

/// The index in the scene's lights of the last directional light that shines, or -1.
int casterOfShadows(const Scene& scene)
{
    for (int i = std::min(scene.lights.size(), MainPass::maxLights) - 1; i >= 0; --i) {
        const LightNode& light = *scene.lights.at(i);
        if (light.lightType == LightType::Directional && shines(light))
            return i;
    }
    return -1;
}

QMatrix4x4 lightSpaceMatrixOf(const LightNode& light)
{
    const QVector3D direction = light.getLightDirection().normalized();
    // A light that points straight down is parallel to world up, which would collapse the view.
    const bool vertical = std::hypot(direction.x(), direction.z()) < 1e-3f;

    QMatrix4x4 matrix;
    matrix.ortho(-128, 128, -64, 64, -64, 128);
    matrix.lookAt({}, direction, vertical ? QVector3D(0, 0, 1) : QVector3D(0, 1, 0));
    return matrix;
}

/// The texels under a sphere that the matrix takes into light space.
QRect texelsUnder(const BoundingSphere& sphere, const QMatrix4x4& matrix)
{
    const QVector3D centre = matrix.map(sphere.pos);
    const float reachX = sphere.radius * matrix.row(0).toVector3D().length();
    const float reachY = sphere.radius * matrix.row(1).toVector3D().length();
    if (!std::isfinite(centre.x() + centre.y() + reachX + reachY))
        return wholeMap;

    const auto texel = [](float coordinate) {
        return int((std::clamp(coordinate, -1.0f, 1.0f) + 1) / 2 * ShadowMap::size);
    };
    return QRect(QPoint(texel(centre.x() - reachX) - 1, texel(centre.y() - reachY) - 1),
                 QPoint(texel(centre.x() + reachX) + 1, texel(centre.y() + reachY) + 1))
           & wholeMap;
}

} // namespace

bool ShadowMap::Caster::operator==(const Caster& other) const
{
    return mesh == other.mesh && worldMatrix == other.worldMatrix && bones == other.bones;
}

std::vector<ShadowMap::Caster> ShadowMap::castersOf(const Scene& scene)
{
    std::vector<Caster> casters;
    casters.reserve(scene.shadowRenderList.getItems().size());
    for (const RenderItem* item : scene.shadowRenderList.getItems()) {
        if (item->type != RenderItemType::Mesh || !item->mesh)
            continue;
        casters.push_back({item->mesh, item->worldMatrix, {}});
        if (item->mesh->hasSkeleton())
            casters.back().bones = item->mesh->getSkeleton()->boneTransforms;
    }
    return casters;
}

void ShadowMap::update(const Scene& scene)
{
    lightIndex = casterOfShadows(scene);
    lightSpaceMatrix =
        lightIndex < 0 ? QMatrix4x4() : lightSpaceMatrixOf(*scene.lights[lightIndex]);

    std::vector<Caster> casters;
    if (lightIndex >= 0 && scene.shadowEnabled)
        casters = castersOf(scene);
    if (casters.empty())
        lightIndex = -1;
    if (lightIndex < 0 || (casters == drawnCasters && lightSpaceMatrix == drawnLightSpaceMatrix))
        return;

    drawnCasters = std::move(casters);
    drawnLightSpaceMatrix = lightSpaceMatrix;
    if (!depthTexture.id())
        create();
    draw();
}

void ShadowMap::create()
{
    const QString fragmentPath = ":assets/shaders/shadow_map.frag";
    shadowShader = loadShaderProgram(":assets/shaders/shadow_map.vert", fragmentPath);
    skinnedShadowShader =
        loadShaderProgram(":assets/shaders/skinned_shadow_map.vert", fragmentPath);

    depthTexture = GpuObject(GpuObjectKind::Texture);
    bind();
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        gl->glTexParameteri(GL_TEXTURE_2D, filter, GL_LINEAR);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        gl->glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    // Lookups compare, and filter the comparisons of four texels, which lets the shaders' filter
    // take 16 lookups for its 64 texels.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    framebuffer = GpuObject(GpuObjectKind::Framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                               depthTexture.id(), 0);
    gl->glDrawBuffer(GL_NONE);
    gl->glReadBuffer(GL_NONE);
    drawnTexels = wholeMap;
}

void ShadowMap::draw()
{
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    gl->glViewport(0, 0, size, size);

    // Casters mostly cover a small part of the map, and the rest is still clear.
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(drawnTexels.x(), drawnTexels.y(), drawnTexels.width(), drawnTexels.height());
    gl->glClearDepth(1);
    gl->glClear(GL_DEPTH_BUFFER_BIT);
    gl->glDisable(GL_SCISSOR_TEST);
    drawnTexels = {};

    for (const ShaderProgramPtr& program : {shadowShader, skinnedShadowShader}) {
        program->use();
        program->set("u_lightSpaceMatrix", lightSpaceMatrix);
    }

    // With the back faces in the map, a lit face never shadows itself. A flat mesh's back is
    // level with its front, so it is pushed away by as much as the filter can see of its slope.
    gl->glCullFace(GL_FRONT);
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    Submission submission(gl);
    for (const Caster& caster : drawnCasters) {
        const MeshPtr mesh = caster.mesh.toStrongRef();
        ShaderProgram& program = mesh->hasSkeleton() ? *skinnedShadowShader : *shadowShader;
        if (!program.use())
            continue;
        const float offset = mesh->flat ? 2 * filterReach : 0;
        gl->glPolygonOffset(offset, offset);
        sendMeshPose(program, *mesh, caster.worldMatrix);
        const FrontFaceOf frontFace(gl, caster.worldMatrix);
        mesh->draw(gl);
        submission.sent(mesh->getElementCount());
        drawnTexels |= texelsOf(caster);
    }
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glCullFace(GL_BACK);
}

QRect ShadowMap::texelsOf(const Caster& caster) const
{
    const BoundingSphere sphere = caster.mesh.toStrongRef()->boundingSphere;
    // A mesh that was made from bare vertices has no bounds.
    if (sphere.radius <= 0)
        return wholeMap;

    // A skinned vertex lies between the places that its bones would each move it to.
    const QMatrix4x4 toLightSpace = lightSpaceMatrix * caster.worldMatrix;
    QRect texels = texelsUnder(sphere, toLightSpace);
    for (const QMatrix4x4& bone : caster.bones)
        texels |= texelsUnder(sphere, toLightSpace * bone);
    return texels;
}

QVector4D ShadowMap::getShadowBounds() const
{
    const QRectF texels =
        drawnTexels.adjusted(-filterReach, -filterReach, filterReach, filterReach) & wholeMap;
    return QVector4D(texels.left(), texels.top(), texels.right(), texels.bottom()) / size;
}

void ShadowMap::bind() const
{
    gl->glActiveTexture(GL_TEXTURE0 + textureUnit);
    gl->glBindTexture(GL_TEXTURE_2D, depthTexture.id());
}

} // namespace ovra
