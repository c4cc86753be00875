#include "render/overlays.h"

#include "graphics/mesh.h"
#include "graphics/renderdevice.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "render/meshpose.h"
#include "render/renderdata.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"

namespace ovra {
namespace {

void useWithCamera(ShaderProgram& program, const RenderData& data)
{
    program.use();
    program.set("u_viewMatrix", data.viewMatrix);
    program.set("u_projMatrix", data.projMatrix);
}

} // namespace

Overlays::Overlays(const RenderDevicePtr& device) : device(device), gl(device->getGL()) {}

void Overlays::renderLightBillboards(const RenderData& data)
{
    device->setRasterizerState(RasterizerState::CullNone);
    // Forced, because the main pass changes the blend factors without the device.
    device->setBlendState(BlendState::AlphaBlend, true);

    useWithCamera(*lightBillboard.program, data);
    for (const LightNodePtr& light : qAsConst(data.scene->lights)) {
        if (!light->icon)
            continue;
        lightBillboard.program->set("u_worldMatrix", light->globalTransform);
        light->icon->bind(0);
        lightBillboard.draw(gl);
    }

    device->setBlendState(BlendState::Opaque);
}

void Overlays::renderOutline(const RenderData& data, const SceneNode& node)
{
    if (data.scene->outlineWidth <= 0)
        return;
    if (!colorShader) {
        const QString fragmentPath = ":assets/shaders/color.frag";
        colorShader = loadShaderProgram(":assets/shaders/color.vert", fragmentPath);
        skinnedColorShader = loadShaderProgram(":assets/shaders/skinned_color.vert", fragmentPath);
    }
    for (const ShaderProgramPtr& program : {colorShader, skinnedColorShader}) {
        useWithCamera(*program, data);
        program->set("color", QVector4D(toRgbVector(data.scene->outlineColor), 1));
    }
    device->setDepthState(DepthState::Disabled);
    device->setRasterizerState(RasterizerState::CullNone);

    // The silhouette goes into the stencil buffer.
    gl->glEnable(GL_STENCIL_TEST);
    gl->glClearStencil(0);
    gl->glClear(GL_STENCIL_BUFFER_BIT);
    gl->glStencilFunc(GL_ALWAYS, 1, 1);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl->glColorMask(false, false, false, false);
    renderNodeWithColorShader(node);
    gl->glColorMask(true, true, true, true);

    // Of the meshes' edges, drawn as wide lines, only what sticks out of the silhouette shows.
    gl->glStencilFunc(GL_EQUAL, 0, 1);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Half of a line is inside, so the thinnest would have gaps.
    gl->glLineWidth(float(std::max(data.scene->outlineWidth, 2)));
    device->setRasterizerState({RasterizerState::Culling::None, GL_LINE});
    renderNodeWithColorShader(node);

    gl->glDisable(GL_STENCIL_TEST);
    gl->glLineWidth(1);
    device->setRasterizerState(RasterizerState::CullNone);
    device->setDepthState(DepthState::Default);
}

void Overlays::renderNodeWithColorShader(const SceneNode& node)
{
    if (node.getSceneNodeType() == SceneNodeType::Mesh) {
        if (const MeshPtr& mesh = static_cast<const MeshNode&>(node).getMesh()) {
            ShaderProgram& program = mesh->hasSkeleton() ? *skinnedColorShader : *colorShader;
            program.use();
            sendMeshPose(program, *mesh, node.globalTransform);
            mesh->draw(gl);
        }
    }
    for (const SceneNodePtr& child : node.getChildren())
        renderNodeWithColorShader(*child);
}

} // namespace ovra
