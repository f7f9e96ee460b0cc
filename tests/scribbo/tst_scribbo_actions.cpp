/*
 * Checks the undo and redo behaviour of PainterController without a window, by calling the
 * controller directly. Short step strings drive a Session, which grows strokes by replacing one
 * immutable drawable with a longer one and names the final form, so a test can compare the canvas
 * with text such as "G(d1) e2". Other tests build actions by hand to check performing,
 * un-performing and merging, where the newer action is asked to merge with the previous one and
 * both must have been performed. The rest cover what lies outside the undo queue: settings,
 * background, selection and the copying and equality of controller values. Drawables are compared
 * by address throughout, not by content.
 */
#include <scribbo.h>

#include <QSignalSpy>
#include <QTest>

using namespace scribbo;

namespace {

PainterControllerValue drawingValue()
{
    return PainterControllerValue(PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0),
                                                  ObjectSettings(), TextSettings(), ShapeSettings(),
                                                  ScaleSettings(true, 1.0, 5.0)));
}

// Makes a new one-point drawable per call, so two calls with the same x still give different
// drawables to an identity comparison. Tests that need the same one twice have to keep the
// pointer.
std::shared_ptr<const FreeStyleDrawable> stroke(qreal x = 0)
{
    return std::make_shared<FreeStyleDrawable>(PointList { QPointF(x, x) }, 0xFF000000, 4.0);
}

// Drives a controller the way the input layer does and names every finished stroke, so the
// drawables can be compared by identity through a short description.
class Session
{
public:
    Session() : controller(PainterController::fromValue(drawingValue())) { }

    // Plays the steps from left to right, one letter each: d and e are a drawing and an erasing
    // stroke with moves, p and q the same without moves, u is undo, r redo, and x a stroke undone
    // while it is being drawn. A failed check in here or in a helper returns from that function
    // alone, so the calling test goes on although it is already marked as failed.
    void run(const QString &steps)
    {
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'd':
                drag(false, 3);
                break;
            case 'e':
                drag(true, 2);
                break;
            case 'u':
                controller->undo();
                break;
            case 'r':
                controller->redo();
                break;
            case 'x':
                dragUndoneHalfway();
                break;
            case 'p':
                drag(false, 0);
                break;
            case 'q':
                drag(true, 0);
                break;
            default:
                QFAIL("unknown step");
            }
        }
    }

    // Strokes by name, groups as G(...), anything else as ?.
    QString describe(const DrawableList &drawables) const
    {
        // Groups are described recursively, which is how nested erasing strokes become "G(G(d1)
        // e2) e3". An empty list gives an empty text, so an empty group reads "G()".
        QStringList parts;
        for (const DrawablePtr &drawable : drawables) {
            if (const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(drawable))
                parts.append(QStringLiteral("G(%1)").arg(describe(group->drawables())));
            else
                parts.append(names.value(drawable.get(), QStringLiteral("?")));
        }
        return parts.join(QLatin1Char(' '));
    }

    QString describe() const { return describe(controller->value().drawables()); }

    std::unique_ptr<PainterController> controller;
    // Keyed by address and filled in finish(), so an intermediate form of a stroke has no entry
    // and would be described as "?".
    QHash<const Drawable *, QString> names;
    // Holding the finished drawables keeps them alive after an undo or a cleared redo queue.
    // Otherwise a later drawable could be allocated at a freed address and be found in names under
    // the old stroke's name.
    QList<PathDrawablePtr> finished;

private:
    PathDrawablePtr begin(bool erasing)
    {
        // The start point uses the number of strokes finished so far as x, so strokes of one
        // session begin at different places.
        const PointList start { QPointF(names.size(), 0) };
        if (erasing) {
            const auto eraser = std::make_shared<EraseDrawable>(start, 6.0);
            // Grouping has to come first: it packs what is on the canvas into one drawable, and
            // the eraser is then added beside that group. Passing false makes the addition join
            // the grouping's undo step, so a single undo takes back both.
            controller->groupDrawables();
            controller->addDrawables({ eraser }, false);
            return eraser;
        }
        const auto drawing = std::make_shared<FreeStyleDrawable>(start, 0xFF00FF00, 6.0);
        controller->addDrawables({ drawing });
        return drawing;
    }

    void finish(const PathDrawablePtr &drawable, bool erasing)
    {
        // The number counts strokes finished in this session, not strokes still on the canvas. In
        // "ddud" the second stroke is undone but keeps its entry, so the next one is named d3.
        names.insert(drawable.get(), QStringLiteral("%1%2").arg(erasing ? 'e' : 'd').arg(names.size() + 1));
        finished.append(drawable);
    }

    // Each move builds a longer copy and swaps it in for the one before. current must advance to
    // that copy, because the controller looks for the old drawable by identity and would not find
    // an outdated one. With moves at 0 the result is a dot: the first form is also the final one.
    void drag(bool erasing, int moves)
    {
        PathDrawablePtr current = begin(erasing);
        for (int move = 1; move <= moves; ++move) {
            const auto grown = current->extended(QPointF(move, move));
            QVERIFY(controller->replaceDrawable(current, grown));
            current = grown;
        }
        finish(current, erasing);
    }

    // Undo takes the stroke off the canvas after one move while the drag goes on. The later moves
    // then try to replace a drawable that is no longer there, so they must be refused and must
    // leave the redo queue as the undo left it. The form named at the end was never on the canvas.
    void dragUndoneHalfway()
    {
        PathDrawablePtr current = begin(false);
        current = [&] {
            const auto grown = current->extended(QPointF(1, 1));
            controller->replaceDrawable(current, grown);
            return grown;
        }();
        controller->undo();
        const bool canRedo = controller->canRedo();
        for (int move = 2; move <= 3; ++move) {
            const auto grown = current->extended(QPointF(move, move));
            QVERIFY(!controller->replaceDrawable(current, grown));
            current = grown;
        }
        QCOMPARE(controller->canRedo(), canRedo);
        finish(current, false);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The class has no fields, so tests share no state and do not
// depend on their order.
class TestActions : public QObject
{
    Q_OBJECT

private slots:
    void strokeSequences_data();
    void strokeSequences();
    void undoRedoKeepsDrawableIdentity();
    void redoOfErasingStrokeGroupsAnew();
    void newControllerHasNothingToUndo();
    void listenersSeeTheQueuesAfterEveryChange_data();
    void listenersSeeTheQueuesAfterEveryChange();
    void errors_data();
    void errors();
    void replaceMergesIntoAddition();
    void replaceMergesIntoReplacement();
    void replaceMergesIntoGroup();
    void groupedActionMergeRules();
    void groupedActionFromEmptyGroup();
    void groupedActionTextForm();
    void replaceOfMissingDrawableRecordsNothing();
    void replaceOfSelectedObjectDeselectsIt();
    void settingsWritesAlwaysNotify_data();
    void settingsWritesAlwaysNotify();
    void backgroundIsNotAnAction();
    void copyWithKeepsNotGivenApartFromNone();
    void valueEqualityIsIdentity();
    void placeholdersRefuseToDraw();
};

// listenerCalls adds up by step: a stroke of either kind makes 4 calls, undoing or redoing a
// drawing stroke makes 1, and undoing or redoing an erasing stroke makes 2, one for each member of
// its group.
void TestActions::strokeSequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("drawables");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    QTest::addColumn<int>("undoSteps");
    QTest::addColumn<int>("listenerCalls");

    // A drawing stroke: one addition and three replacements, one undo step.
    QTest::newRow("one stroke") << "d" << "d1" << true << false << 1 << 4;
    QTest::newRow("two strokes") << "dd" << "d1 d2" << true << false << 2 << 8;
    QTest::newRow("undo") << "du" << "" << false << true << 0 << 5;
    QTest::newRow("undo redo") << "dur" << "d1" << true << false << 1 << 6;
    // With nothing to undo the call must change nothing, so the listeners stay silent. The redo
    // row below holds the same for the other queue.
    QTest::newRow("undo on empty queue") << "u" << "" << false << false << 0 << 0;
    QTest::newRow("redo on empty queue") << "r" << "" << false << false << 0 << 0;
    // Calls are 4 + 4 + 1 + 4 = 13. The undone d2 is dropped from the redo queue as soon as the
    // new stroke starts.
    QTest::newRow("new stroke empties redo") << "ddud" << "d1 d3" << true << false << 2 << 13;
    QTest::newRow("undo undo redo redo") << "dduurr" << "d1 d2" << true << false << 2 << 12;
    // An erasing stroke: grouping, addition and two replacements, one undo step.
    QTest::newRow("erase on empty canvas") << "e" << "G() e1" << true << false << 1 << 4;
    QTest::newRow("erase after strokes") << "dde" << "G(d1 d2) e3" << true << false << 3 << 12;
    // Three strokes make 12 calls, and undoing the erasing stroke removes the eraser and then
    // opens the group, 2 more. d1 and d2 are back as separate drawables.
    QTest::newRow("undo erase ungroups") << "ddeu" << "d1 d2" << true << true << 2 << 14;
    QTest::newRow("erase redo") << "ddeur" << "G(d1 d2) e3" << true << false << 3 << 16;
    QTest::newRow("nested erasing strokes") << "dee" << "G(G(d1) e2) e3" << true << false << 3 << 12;
    QTest::newRow("nested erasing undone") << "deeuu" << "d1" << true << true << 1 << 16;
    QTest::newRow("stroke after erase") << "ded" << "G(d1) e2 d3" << true << false << 3 << 12;
    // Four strokes make 16 calls; the undos, newest first, add 2 + 1 + 2 + 1 = 6.
    QTest::newRow("undo everything") << "dedeuuuu" << "" << false << true << 0 << 22;
    // The first stroke makes 4 calls. The second makes 3: its addition, one replacement and the
    // undo. Its two refused replacements add none.
    QTest::newRow("undo during drag") << "dx" << "d1" << true << true << 1 << 7;
}

void TestActions::strokeSequences()
{
    QFETCH(QString, steps);
    Session session;
    QSignalSpy listener(session.controller.get(), &PainterController::valueChanged);

    session.run(steps);

    QTEST(session.describe(), "drawables");
    QTEST(session.controller->canUndo(), "canUndo");
    QTEST(session.controller->canRedo(), "canRedo");
    // QTEST needs the value's type to match the column's exactly, so the size_t is cast to the int
    // declared in the data function.
    QTEST(int(session.controller->undoQueue().size()), "undoSteps");
    QTEST(int(listener.count()), "listenerCalls");
    // An action's performed flag has to agree with the queue it sits in, because performing twice
    // or un-performing an action that was not performed raises an error, as errors() shows.
    for (const ActionPtr &action : session.controller->undoQueue())
        QVERIFY(action->isPerformed());
    for (const ActionPtr &action : session.controller->redoQueue())
        QVERIFY(!action->isPerformed());
}

void TestActions::undoRedoKeepsDrawableIdentity()
{
    Session session;
    session.run("dd");
    // The list holds shared pointers, so the old drawables stay alive and an equal address later
    // really means the same object, not reused memory.
    const QList<DrawablePtr> before = session.controller->value().drawables().toList();
    session.run("uurr");
    const QList<DrawablePtr> after = session.controller->value().drawables().toList();
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0).get(), before.at(0).get());
    QCOMPARE(after.at(1).get(), before.at(1).get());
    // The merged addition holds only the final form of the stroke.
    const auto addition = std::dynamic_pointer_cast<AddDrawablesAction>(session.controller->undoQueue().back());
    QVERIFY(addition);
    QCOMPARE(addition->drawables().size(), 1);
    QCOMPARE(addition->drawables().rawAt(0), session.finished.last().get());
}

// A group is built again on each redo of an erasing stroke, so code must not hold on to a group's
// address across undo and redo. The eraser itself comes back as the same object.
void TestActions::redoOfErasingStrokeGroupsAnew()
{
    Session session;
    session.run("de");
    // Kept as a shared pointer so that the first group is not freed; a new group at the same
    // address would make the inequality check below meaningless.
    const DrawablePtr group = session.controller->value().drawables().at(0);
    session.run("ur");
    const DrawableList drawables = session.controller->value().drawables();
    QCOMPARE(session.describe(), QStringLiteral("G(d1) e2"));
    QVERIFY(drawables.rawAt(0) != group.get());
    QCOMPARE(drawables.rawAt(1), session.finished.last().get());
}

using QueueStates = QList<std::pair<bool, bool>>;

// The rows check that the queues are already up to date when valueChanged is emitted. A listener
// that enables undo and redo buttons relies on this, since no second call follows to correct a
// stale state.
void TestActions::listenersSeeTheQueuesAfterEveryChange_data()
{
    // Steps: d a stroke, p a dot (no move), q an erasing dot, u undo, r redo.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    // canUndo and canRedo as each listener call saw them.
    QTest::addColumn<QueueStates>("seen");
    QTest::newRow("undo and redo") << "d" << "ur" << QueueStates{{false, true}, {true, false}};
    QTest::newRow("dot on a fresh canvas") << "" << "p" << QueueStates{{true, false}};
    QTest::newRow("dot after an undo") << "du" << "p" << QueueStates{{true, false}};
    // Two calls, for the grouping and for adding the eraser. Even the first one must see the redo
    // queue already emptied.
    QTest::newRow("erasing dot after an undo") << "du" << "q" << QueueStates{{true, false}, {true, false}};
    QTest::newRow("erasing dot on a fresh canvas") << "" << "q" << QueueStates{{true, false}, {true, false}};
    // One addition and three replacements give four calls with the same state, because the
    // replacements merge into the step that the addition opened.
    QTest::newRow("stroke after an undo") << "ddu" << "d" << QueueStates(4, {true, false});
}

void TestActions::listenersSeeTheQueuesAfterEveryChange()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    Session session;
    session.run(before);
    QueueStates seen;
    // The connection ends with this object. It is declared after seen and so destroyed before it,
    // which means the lambda cannot write to a list that is gone. Connecting after the first run
    // keeps the calls of the preparing steps out of seen.
    QObject listening;
    QObject::connect(session.controller.get(), &PainterController::valueChanged, &listening,
                     [&] { seen.append({session.controller->canUndo(), session.controller->canRedo()}); });
    session.run(steps);
    QTEST(seen, "seen");
}

void TestActions::newControllerHasNothingToUndo()
{
    const auto controller = PainterController::fromValue(drawingValue());
    QVERIFY(!controller->canUndo());
    QVERIFY(!controller->canRedo());
    QVERIFY(controller->value().drawables().isEmpty());
    QVERIFY(!controller->value().background());
    QVERIFY(!controller->selectedObjectDrawable());
    QCOMPARE(controller->zoomTransform(), QTransform());
}

// Both merge rows expect the un-perform message, because merging requires that the newer and the
// previous action have each been performed.
void TestActions::errors_data()
{
    QTest::addColumn<QString>("misuse");
    QTest::addColumn<QString>("message");

    const QString performed = "This action cannot be performed or merged because it already has been performed.";
    const QString notPerformed = "This action cannot be un-performed because it wasn't performed.";
    QTest::newRow("perform twice") << "perform twice" << performed;
    QTest::newRow("redo a performed group") << "perform group twice" << performed;
    QTest::newRow("unperform unperformed") << "unperform" << notPerformed;
    QTest::newRow("merge with unperformed previous") << "merge previous" << notPerformed;
    QTest::newRow("merge unperformed newer") << "merge newer" << notPerformed;
}

void TestActions::errors()
{
    QFETCH(QString, misuse);
    QFETCH(QString, message);
    const auto controller = PainterController::fromValue(drawingValue());
    const auto first = std::make_shared<AddDrawablesAction>(DrawableList { stroke() });
    const auto second = std::make_shared<AddDrawablesAction>(DrawableList { stroke() });
    // Wraps second, so the group row checks that the group guards itself as a whole when performed
    // again.
    const auto group = std::make_shared<GroupedAction>(QList<ActionPtr> { second });

    try {
        if (misuse == "perform twice") {
            first->perform(*controller);
            first->perform(*controller);
        } else if (misuse == "perform group twice") {
            group->perform(*controller);
            group->perform(*controller);
        } else if (misuse == "unperform") {
            first->unperform(*controller);
        } else if (misuse == "merge previous") {
            // Here the newer action is performed and previous is not. The last branch is the
            // reverse: first is performed and second, the one asked to merge, is not.
            second->perform(*controller);
            second->merge(first);
        } else {
            first->perform(*controller);
            second->merge(first);
        }
        QFAIL("no error raised");
    } catch (const ControllerActionError &error) {
        // message() is the bare text, while toString() and what() carry the exception name in
        // front of it.
        QCOMPARE(error.message(), message);
        QCOMPARE(error.toString(), "ControllerActionException: " + message);
        QCOMPARE(QString::fromUtf8(error.what()), error.toString());
    }
}

// Replacing b by c inside an addition of a and b yields one addition of a and c in the same
// position. This is what keeps a long stroke at one undo step with only its latest form stored.
void TestActions::replaceMergesIntoAddition()
{
    const auto controller = PainterController::fromValue(drawingValue());
    const auto a = stroke(1), b = stroke(2), c = stroke(3);
    controller->addDrawables({ a, b });
    QVERIFY(controller->replaceDrawable(b, c));
    QCOMPARE(controller->undoQueue().size(), size_t(1));
    const auto addition = std::dynamic_pointer_cast<AddDrawablesAction>(controller->undoQueue().back());
    QVERIFY(addition);
    QVERIFY(addition->isPerformed());
    QVERIFY(addition->drawables() == (DrawableList { a, c }));
}

void TestActions::replaceMergesIntoReplacement()
{
    const auto controller = PainterController::fromValue(drawingValue());
    const auto a = stroke(1), b = stroke(2), c = stroke(3);
    // Puts a on the canvas through setValue, so that the two replacements below can be performed
    // and merged by hand.
    controller->setValue(controller->value().copyWith(PainterControllerValue::Changes().withDrawables({ a })));
    const auto first = std::make_shared<ReplaceDrawableAction>(a, b);
    QVERIFY(first->perform(*controller));
    const auto second = std::make_shared<ReplaceDrawableAction>(b, c);
    QVERIFY(second->perform(*controller));
    // The replacements a to b and b to c shrink to a to c, so b drops out. The merged action
    // counts as performed from the start, which is why it can be un-performed at once and brings
    // back a directly.
    const auto merged = std::dynamic_pointer_cast<ReplaceDrawableAction>(second->merge(first));
    QVERIFY(merged);
    QVERIFY(merged->isPerformed());
    QCOMPARE(merged->oldDrawable().get(), a.get());
    QCOMPARE(merged->newDrawable().get(), c.get());
    QVERIFY(merged->unperform(*controller));
    QVERIFY(controller->value().drawables() == DrawableList { a });
}

void TestActions::replaceMergesIntoGroup()
{
    // The erasing-stroke shape: [grouping, addition of e1] followed by e1 -> e2.
    Session session;
    session.run("e");
    const auto group = std::dynamic_pointer_cast<GroupedAction>(session.controller->undoQueue().back());
    QVERIFY(group);
    // Still two members after two moves: each replacement was folded into the addition, the last
    // member of the group, instead of being appended.
    QCOMPARE(group->actions().size(), 2);
    QVERIFY(std::dynamic_pointer_cast<MergeDrawablesAction>(group->actions().at(0)));
    const auto addition = std::dynamic_pointer_cast<AddDrawablesAction>(group->actions().at(1));
    QVERIFY(addition);
    QCOMPARE(addition->drawables().rawAt(0), session.finished.last().get());

    // A replacement that matches nothing before it joins as a new member.
    const auto controller = PainterController::fromValue(drawingValue());
    const auto a = stroke(1), b = stroke(2), c = stroke(3);
    controller->addDrawables({ a, b });
    // Passing true opens a new undo step, here with an empty addition. The drawable a belongs to
    // the step before, so replacing it finds nothing to fold into within this one.
    controller->addDrawables({}, true);
    QVERIFY(controller->replaceDrawable(a, c));
    const auto joined = std::dynamic_pointer_cast<GroupedAction>(controller->undoQueue().back());
    QVERIFY(joined);
    QCOMPARE(joined->actions().size(), 2);
    QVERIFY(std::dynamic_pointer_cast<ReplaceDrawableAction>(joined->actions().at(1)));
    // One undo takes back the whole newest step, the empty addition and the replacement. The first
    // step stays, so a is on the canvas again beside b.
    controller->undo();
    QVERIFY(controller->value().drawables() == (DrawableList { a, b }));
}

// An empty group is neutral in a merge: whichever side it is on, the other action is returned as
// the same object, not as a copy or a group of one.
void TestActions::groupedActionMergeRules()
{
    const auto controller = PainterController::fromValue(drawingValue());
    const auto previous = std::make_shared<AddDrawablesAction>(DrawableList { stroke() });
    previous->perform(*controller);

    const auto empty = std::make_shared<GroupedAction>(QList<ActionPtr>());
    empty->perform(*controller);
    QCOMPARE(empty->merge(previous).get(), previous.get());

    const auto emptyPrevious = std::make_shared<GroupedAction>(QList<ActionPtr>());
    emptyPrevious->perform(*controller);
    const auto newer = std::make_shared<GroupedAction>(
            QList<ActionPtr> { std::make_shared<AddDrawablesAction>(DrawableList { stroke() }) });
    newer->perform(*controller);
    QCOMPARE(newer->merge(emptyPrevious).get(), newer.get());

    // Newer's first member merges with previous; the rest follow.
    const auto old = stroke(1), grown = stroke(2);
    const auto addition = std::make_shared<AddDrawablesAction>(DrawableList { old });
    // The old drawable must be on the canvas before the group runs, since the group's first member
    // replaces it.
    addition->perform(*controller);
    const auto tail = std::make_shared<AddDrawablesAction>(DrawableList { stroke(3) });
    const auto group = std::make_shared<GroupedAction>(
            QList<ActionPtr> { std::make_shared<ReplaceDrawableAction>(old, grown), tail });
    group->perform(*controller);
    // The replacement of old by grown folds into the addition of old, giving an addition of grown.
    // The tail keeps its identity and place behind it, so the two steps become one group of two
    // members.
    const auto merged = std::dynamic_pointer_cast<GroupedAction>(group->merge(addition));
    QVERIFY(merged);
    QCOMPARE(merged->actions().size(), 2);
    const auto first = std::dynamic_pointer_cast<AddDrawablesAction>(merged->actions().at(0));
    QVERIFY(first);
    QCOMPARE(first->drawables().rawAt(0), grown.get());
    QCOMPARE(merged->actions().at(1).get(), tail.get());
}

// An empty group adds no member of its own, so the result holds just the newer action. Neither
// action was performed here, and building the group does not perform them.
void TestActions::groupedActionFromEmptyGroup()
{
    const auto newer = std::make_shared<AddDrawablesAction>(DrawableList { stroke() });
    const auto group = GroupedAction::from(std::make_shared<GroupedAction>(QList<ActionPtr>()), newer);
    QCOMPARE(group->actions().size(), 1);
    QCOMPARE(group->actions().at(0).get(), newer.get());
    QVERIFY(!group->isPerformed());
}

// Groups list their members' text in order, separated by a comma and a space, and nest without
// limit on the form. The drawables inside an action do not appear in it.
void TestActions::groupedActionTextForm()
{
    const auto inner = std::make_shared<GroupedAction>(QList<ActionPtr> {
            std::make_shared<MergeDrawablesAction>(), std::make_shared<AddDrawablesAction>(DrawableList()) });
    const GroupedAction outer({ inner, std::make_shared<ReplaceDrawableAction>(stroke(), stroke()) });
    QCOMPARE(outer.toString(),
             QStringLiteral("GroupedAction[GroupedAction[MergeDrawablesAction, AddDrawablesAction], "
                            "ReplaceDrawableAction]"));
}

// After the undo, d1 is held by the redo queue but is not on the canvas. A refused replacement
// must keep that queue, whereas a successful one would empty it, and it must not call the
// listeners.
void TestActions::replaceOfMissingDrawableRecordsNothing()
{
    Session session;
    session.run("du");
    QSignalSpy listener(session.controller.get(), &PainterController::valueChanged);
    QVERIFY(!session.controller->replaceDrawable(session.finished.last(), stroke()));
    QVERIFY(!session.controller->canUndo());
    QVERIFY(session.controller->canRedo());
    QCOMPARE(listener.count(), 0);
}

namespace {

// The smallest object drawable that can be constructed. Drawing does nothing, because the tests
// use it for its identity as a selected object.
class Sticker : public ObjectDrawable
{
public:
    Sticker() : ObjectDrawable({ QPointF(1, 1), 1.0, 0.0 }, {}, {}, false) { }
    void drawObject(QPainter &, const QSizeF &) const override { }
};

} // namespace

// The selection must not point at a drawable that has left the canvas. Replacing the selected
// object therefore clears the selection and reports it with one event.
void TestActions::replaceOfSelectedObjectDeselectsIt()
{
    const auto sticker = std::make_shared<Sticker>();
    const auto controller = PainterController::fromValue(
            drawingValue().copyWith(PainterControllerValue::Changes()
                                            .withDrawables({ sticker })
                                            .withSelectedObjectDrawable(sticker)));
    QSignalSpy events(controller.get(), &PainterController::painterEvent);
    const auto replacement = stroke();
    QVERIFY(controller->replaceDrawable(sticker, replacement));
    QCOMPARE(events.count(), 1);
    // The first index picks the emission, the second the signal's argument, which holds a pointer
    // to the event base type and has to be cast to check its kind.
    QVERIFY(std::dynamic_pointer_cast<const SelectedObjectDrawableRemovedEvent>(
            events.at(0).at(0).value<PainterEventPtr>()));
    QVERIFY(!controller->selectedObjectDrawable());
    QVERIFY(controller->value().drawables() == DrawableList { replacement });
}

void TestActions::settingsWritesAlwaysNotify_data()
{
    QTest::addColumn<QString>("member");
    QTest::newRow("mode") << "mode";
    QTest::newRow("color") << "color";
    QTest::newRow("stroke width") << "strokeWidth";
}

void TestActions::settingsWritesAlwaysNotify()
{
    QFETCH(QString, member);
    Session session;
    session.run("d");
    // Taken as a copy before any write, so the checks at the end can show that the two members not
    // being written kept their values.
    const FreeStyleSettings before = freeStyleSettings(*session.controller);
    QSignalSpy listener(session.controller.get(), &PainterController::valueChanged);
    const size_t undoSteps = session.controller->undoQueue().size();

    // Writing the value already set still replaces the settings and calls the listeners once.
    if (member == "mode")
        setFreeStyleMode(*session.controller, freeStyleMode(*session.controller));
    else if (member == "color")
        setFreeStyleColor(*session.controller, freeStyleColor(*session.controller));
    else
        setFreeStyleStrokeWidth(*session.controller, freeStyleStrokeWidth(*session.controller));
    QCOMPARE(listener.count(), 1);
    // Settings are not part of the undo history, so changing the colour between strokes does not
    // use up an undo step.
    QCOMPARE(session.controller->undoQueue().size(), undoSteps);

    if (member == "mode")
        setFreeStyleMode(*session.controller, FreeStyleMode::erase);
    else if (member == "color")
        setFreeStyleColor(*session.controller, 0xFFF44336);
    else
        setFreeStyleStrokeWidth(*session.controller, 12);
    const FreeStyleSettings after = freeStyleSettings(*session.controller);
    QVERIFY(after.mode() == (member == "mode" ? FreeStyleMode::erase : before.mode()));
    QCOMPARE(after.color(), member == "color" ? QRgb(0xFFF44336) : before.color());
    QCOMPARE(after.strokeWidth(), member == "strokeWidth" ? 12.0 : before.strokeWidth());
    // A write to one free-style member rebuilds the settings record, and the scale settings in it
    // have to be carried over unchanged.
    QCOMPARE(session.controller->value().settings().scale().maxScale(), 5.0);
    QCOMPARE(session.describe(), QStringLiteral("d1"));
    QCOMPARE(toString(after.mode()), QStringLiteral("FreeStyleMode.") + (member == "mode" ? "erase" : "draw"));
}

// Setting a background calls the listeners but leaves both queues alone. The undo that follows
// removes the stroke and not the picture, although the picture was set later.
void TestActions::backgroundIsNotAnAction()
{
    Session session;
    session.run("d");
    QSignalSpy listener(session.controller.get(), &PainterController::valueChanged);
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    const auto background = backgroundDrawable(picture);
    session.controller->setBackground(background);
    QCOMPARE(listener.count(), 1);
    QCOMPARE(session.controller->undoQueue().size(), size_t(1));
    QVERIFY(!session.controller->canRedo());
    session.run("u");
    QCOMPARE(session.controller->value().background().get(), background.get());
    QCOMPARE(background->image(), picture);
}

void TestActions::copyWithKeepsNotGivenApartFromNone()
{
    // The pixels are left undefined, which does no harm here because the picture is neither drawn
    // nor compared.
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    const auto background = backgroundDrawable(picture);
    const auto sticker = std::make_shared<Sticker>();
    const PainterControllerValue value =
            drawingValue().copyWith(PainterControllerValue::Changes().withBackground(background).withSelectedObjectDrawable(sticker));

    // With no changes given, every member is taken over and the copy equals its source.
    const PainterControllerValue untouched = value.copyWith(PainterControllerValue::Changes());
    QCOMPARE(untouched.background().get(), background.get());
    QCOMPARE(untouched.selectedObjectDrawable().get(), sticker.get());
    QVERIFY(untouched == value);

    // A null pointer that is given on purpose means none and clears the member. Leaving the member
    // out means keep it; the placeholders tested in placeholdersRefuseToDraw() stand for that
    // case.
    const PainterControllerValue cleared = value.copyWith(
            PainterControllerValue::Changes().withBackground(nullptr).withSelectedObjectDrawable(nullptr));
    QVERIFY(!cleared.background());
    QVERIFY(!cleared.selectedObjectDrawable());
    QVERIFY(!(cleared == value));
}

// Two values are equal when they hold the same drawable objects in the same order and the same
// settings record. That spares a comparison of stroke points, but a rebuilt stroke with equal
// points counts as a change.
void TestActions::valueEqualityIsIdentity()
{
    const PainterControllerValue value = drawingValue();
    const auto a = stroke(1), b = stroke(2);
    const auto withA = value.copyWith(PainterControllerValue::Changes().withDrawables({ a, b }));
    const auto sameDrawables = value.copyWith(PainterControllerValue::Changes().withDrawables({ a, b }));
    const auto swapped = value.copyWith(PainterControllerValue::Changes().withDrawables({ b, a }));
    const auto lookalike = value.copyWith(PainterControllerValue::Changes().withDrawables({ a, stroke(2) }));
    const auto sameSettings = withA.copyWith(PainterControllerValue::Changes().withSettings(withA.settings()));

    QVERIFY(withA == sameDrawables);
    // Equal values must have equal hashes, or lookups in a QHash would miss them.
    QCOMPARE(qHash(withA), qHash(sameDrawables));
    QVERIFY(!(withA == swapped));
    QVERIFY(!(withA == lookalike));
    // Settings records have no value equality: equal content is still another record.
    QVERIFY(!(withA == sameSettings));
}

// The placeholders mark a member as not given in copyWith and must not end up in a real value.
// Drawing one raises an error, so such a slip shows at once instead of leaving a gap in the
// picture.
void TestActions::placeholdersRefuseToDraw()
{
    QImage canvas(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    try {
        // The drawable list is empty, so the background is the one thing that can raise the error
        // here.
        Painter(PainterControllerValue::backgroundNotGiven(), {}).paint(painter, QSizeF(4, 4));
        QFAIL("the background placeholder was drawn");
    } catch (const UnimplementedError &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("This background drawable is only to hold the default value in the "
                                "PainterControllerValue copyWith method, and must not be used otherwise."));
    }
    try {
        PainterControllerValue::objectNotGiven()->draw(painter, QSizeF(4, 4));
        QFAIL("the object placeholder was drawn");
    } catch (const UnimplementedError &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("This object drawable is only to hold the default value in the "
                                "PainterControllerValue copyWith method, and must not be used otherwise."));
    }
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestActions)
#include "tst_scribbo_actions.moc"
