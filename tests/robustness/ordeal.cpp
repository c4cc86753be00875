/*
 * Drives a small desktop editor: one helper starts it, one lists a world's nodes for inspect() to
 * take one by one, and one plays a single frame before returning to edit mode.
 */
#include "robustness/ordeal.h"

#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "storage/desktop/desktopsupport.h"
#include "widgets/timeline/animationwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QDockWidget>

#include <sys/resource.h>

namespace test {

std::unique_ptr<Editor> startSmallEditor()
{
    forgetAllWorlds();
    auto editor = std::make_unique<Editor>(Editor::OnDesktop);
    editor->view()->setFixedSize(160, 120);
    editor->window()->showNormal();
    editor->window()->resize(1000, 600);
    return editor;
}

QList<ovra::SceneNodePtr> nodesOf(const ovra::SceneNodePtr& top)
{
    // The list grows while it is walked, so the loop goes by index, as appending can invalidate
    // iterators. Children A and B, with C below A, give top, A, B, C.
    QList<ovra::SceneNodePtr> nodes{top};
    for (int i = 0; i < nodes.size(); ++i)
        nodes += nodes.at(i)->getChildren();
    return nodes;
}

void inspect(const Editor& editor, const ovra::SceneNodePtr& node)
{
    editor->sceneNodeSelected(node);
    editor.drawFrame();
    editor.find<QDockWidget>("sceneNodePropertiesDock")->grab();

    auto* timeline = editor.find<AnimationWidget>();
    timeline->showCurveWidget();
    timeline->grab();
    timeline->showKeyFrameWidget();
    timeline->grab();
    // deleteLater() waits for an event loop, so pending deletions are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void play(const Editor& editor)
{
    editor->enterPlayMode();
    // However short the real frame is, the world has moved on by then.
    editor.scene()->updateSceneAnimation(1);
    editor.scene()->rootNode->update(0.1f);
    editor.drawFrame();
    editor->enterEditMode();
}

QByteArray withFlippedBits(QByteArray bytes, int count, QRandomGenerator& random)
{
    // The bytes must not be empty. A bit drawn twice gets its old value back.
    for (; count > 0; --count)
        bytes.data()[random.bounded(bytes.size())] ^= char(1 << random.bounded(8));
    return bytes;
}

void verifyModestMemory()
{
    // The sanitizers keep a third of it for themselves.
    constexpr long maxMegabytes = 2000;
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kilobytes, and as a peak it never falls.
    const long megabytes = usage.ru_maxrss / 1024;
    QVERIFY2(megabytes < maxMegabytes, qPrintable(QString("It took %1 MB").arg(megabytes)));
}

} // namespace test
