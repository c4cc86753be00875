/*
 * Draws two kinds of editor overlay over a rendered scene: icons at the lights, and a band around
 * the meshes of a node's subtree. The band takes three passes: the meshes go flat white into one
 * texture, a full-screen pass derives a second texture from it, and a last pass reads both while
 * drawing into the caller's framebuffer. The outline's programs and textures are made on first use
 * and kept, and the textures follow the viewport's size on each call.
 */
#include "render/overlays.h"

#include "graphics/mesh.h"
#include "graphics/renderdevice.h"
#include "graphics/rendertarget.h"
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
    // A width of 100 becomes 64. Zero or less returns before anything is created or any state is
    // touched.
    const int width = std::min(data.scene->outlineWidth, maxOutlineWidth);
    if (width <= 0)
        return;
    if (!colorShader)
        createOutlineObjects();

    // The passes below bind another framebuffer and viewport, so the caller's are noted here and
    // put back for the last pass.
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    GLint framebuffer = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    // Without a depth test, parts hidden behind others still count towards the silhouette. Without
    // culling, a mirrored mesh needs no change of winding.
    device->setDepthState(DepthState::Disabled);
    device->setRasterizerState(RasterizerState::CullNone);

    // The silhouette of the subtree, then how far each pixel is from it along its row, and then,
    // on the screen, the pixels within the width in any direction. So the band is as wide as asked
    // all round, whichever way an edge runs.
    outlineTarget->resize(viewport[2], viewport[3], false);
    for (const Texture2DPtr& texture : {silhouette, rowReach})
        texture->resize(viewport[2], viewport[3]);
    // One target serves both textures in turn by swapping its attachment. The viewport starts at
    // 0, 0 whatever the caller's offset: for (10, 20, 800, 600) the textures are 800 by 600.
    const auto drawInto = [&](const Texture2DPtr& texture) {
        outlineTarget->clearTextures();
        outlineTarget->addTexture(texture);
        outlineTarget->bind();
        gl->glViewport(0, 0, viewport[2], viewport[3]);
    };

    drawInto(silhouette);
    device->clear(GL_COLOR_BUFFER_BIT, Qt::black, 1, 0);
    // A subtree may mix skinned and plain meshes, so both programs are prepared. Uniforms stay
    // with their program, which lets the recursion switch between the two and send only each
    // mesh's pose.
    for (const ShaderProgramPtr& program : {colorShader, skinnedColorShader}) {
        useWithCamera(*program, data);
        program->set("color", QVector4D(1, 1, 1, 1));
    }
    renderNodeWithColorShader(node);

    drawInto(rowReach);
    silhouette->bind(0);
    reachProgram->use();
    reachProgram->set("u_silhouette", 0);
    reachProgram->set("u_width", width);
    quad.draw(reachProgram.data());

    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The silhouette is still on unit 0 from the pass before.
    rowReach->bind(1);
    outlineProgram->use();
    outlineProgram->set("u_silhouette", 0);
    outlineProgram->set("u_rowReach", 1);
    outlineProgram->set("u_width", width);
    outlineProgram->set("u_color", QVector4D(toRgbVector(data.scene->outlineColor), 1));
    quad.draw(outlineProgram.data());

    // The next outline draws into these textures, and OpenGL leaves reading a texture while
    // drawing into it undefined.
    device->clearTexture(1);
    device->clearTexture(0);
    device->setDepthState(DepthState::Default);
}

void Overlays::createOutlineObjects()
{
    const QString fragmentPath = ":assets/shaders/color.frag";
    colorShader = loadShaderProgram(":assets/shaders/color.vert", fragmentPath);
    skinnedColorShader = loadShaderProgram(":assets/shaders/skinned_color.vert", fragmentPath);
    const QString vertexPath = ":assets/shaders/postprocesses/default.vs";
    reachProgram = loadShaderProgram(vertexPath, ":assets/shaders/outline_reach.fs");
    outlineProgram = loadShaderProgram(vertexPath, ":assets/shaders/outline.fs");

    // The sizes are placeholders, since each outline resizes before drawing.
    outlineTarget = RenderTarget::create(1, 1);
    outlineTarget->detachDepthRenderBuffer();
    silhouette = Texture2D::create(1, 1, GL_RGBA);
    rowReach = Texture2D::create(1, 1, GL_RGBA);
}

void Overlays::renderNodeWithColorShader(const SceneNode& node)
{
    if (node.getSceneNodeType() == SceneNodeType::Mesh) {
        // The cast relies on the type check above. A mesh node without a mesh draws nothing, but
        // its children are still visited.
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
