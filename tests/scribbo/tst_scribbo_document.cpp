/*
 * Checks that a painting and its undo and redo history survive being stored, and that input which
 * cannot be stored or read is refused. Scripted steps change a live PainterController; its state
 * is then encoded, decoded and restored into a second controller, and both are compared as text,
 * as pixels and by undoing and redoing everything. The journal tests encode a base document before
 * recording starts, since entries hold only what follows it, and replay them onto a controller
 * restored from that base. The refusal tests write bytes by hand and expect an exact reason.
 */
#include "canvas_fixture.h"

#include <controllers/document/byte_stream.h>
#include <controllers/document/painting_codec.h>
#include <controllers/document/sealed_record.h>
#include <controllers/drawables/image_drawable.h>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <future>
#include <limits>

using namespace scribbo;
using namespace scribbo::testing;

namespace {

// Shared by the live controllers, the hand-written bodies and capture's scaling. Session's
// coordinates are chosen to fit it: a stroke starts at most at (382.875, 482.875), so a smaller
// size here would put some strokes partly outside the content.
constexpr QSizeF contentSize(400, 500);

PainterControllerValue drawingValue()
{
    return PainterControllerValue(paintScreenSettings(FreeStyleMode::draw));
}

std::unique_ptr<PainterController> newController()
{
    // The content size is set separately because the value does not carry it. Tests that expect a
    // restore to bring the size back use fromValue alone, so that a size left out of the document
    // would show.
    auto controller = PainterController::fromValue(drawingValue());
    controller->setContentSize(contentSize);
    return controller;
}

// An object drawable, which a painting of this application never holds.
class DummyObject : public ObjectDrawable
{
public:
    // The base class takes its placement and state here; the values do not matter, since the tests
    // only need a kind that the document cannot store.
    DummyObject() : ObjectDrawable({ QPointF(1, 1), 1.0, 0.0 }, {}, {}, false) { }
    void drawObject(QPainter &, const QSizeF &) const override { }
};

// A fill mask of size whose set pixels form a disc.
QImage discMask(QSize size)
{
    // One bit per pixel, so setPixel below takes an index, 0 or 1, and not a colour. A QImage made
    // from a size has undefined contents, which is why the fill with 0 comes first.
    QImage mask(size, QImage::Format_MonoLSB);
    mask.fill(0);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const qreal radius = std::min(size.width(), size.height()) / 2.0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The centre of the pixel is measured, not its corner, which keeps the disc symmetric.
            // In an 8x8 mask the radius is 4: pixel (0, 0) lies (-3.5, -3.5) off, 24.5 against 16,
            // and stays clear, while (0, 3) lies (-3.5, -0.5) off, 12.5, and is set.
            const QPointF offset = QPointF(x + 0.5, y + 0.5) - centre;
            if (QPointF::dotProduct(offset, offset) <= radius * radius)
                mask.setPixel(x, y, 1);
        }
    }
    return mask;
}

// Drives a controller as the input layer does, finishing each step with actionFinished. Its
// steps, one letter each: d draws a stroke, e erases, f fills, G fills with a gradient dragged
// across the region, u and r undo and redo, x is a stroke
// undone while it is drawn, R recolours the last stroke by replacing it, a adds the last drawable
// once more, g groups the painting, o adds an object, p lays a picture into the painting.
// Points lie on the grid a document keeps them to, so paintings compare pixel for pixel.
class Session
{
public:
    explicit Session(PainterController &controller) : m_controller(controller) { }

    // Steps run strictly in order on one controller, and the point and fill counters carry over
    // from one call to the next. A test that calls run twice on one Session thus gets new strokes
    // the second time, while a new Session starts from the same coordinates again.
    void run(const QString &steps)
    {
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'd':
                drag(begin(false), 4);
                finish();
                break;
            case 'e':
                drag(begin(true), 3);
                finish();
                break;
            case 'f':
                fill();
                break;
            case 'G':
                gradientFill();
                break;
            case 'u':
                m_controller.undo();
                break;
            case 'r':
                m_controller.redo();
                break;
            // The undo comes between two halves of the same drag, so the later replaceDrawable
            // calls concern a stroke whose addition is already undone. One finish at the end
            // covers the lot; the journal rows expect a single snapshot for it, not a push and an
            // undo.
            case 'x': {
                const PathDrawablePtr stroke = drag(begin(false), 2);
                m_controller.undo();
                drag(stroke, 2);
                finish();
                break;
            }
            case 'R':
                recolourLast();
                break;
            case 'a':
                // Puts the same object into the painting a second time, not a copy, so its
                // identity no longer tells the two places apart. The painting must not be empty,
                // as last() needs an element.
                m_controller.addDrawables({ m_controller.value().drawables().last() });
                finish();
                break;
            case 'g':
                m_controller.groupDrawables();
                finish();
                break;
            case 'o':
                m_controller.addDrawables({ std::make_shared<DummyObject>() });
                finish();
                break;
            case 'p':
                picture();
                break;
            default:
                // Returns from run only. The calling test goes on, though it is already marked as
                // failed, and the remaining steps are skipped.
                QFAIL("unknown step");
            }
        }
    }

private:
    // A stroke starts anywhere and moves on by short steps, as a hand does.
    QPointF nextPoint(bool starting)
    {
        ++m_points;
        // All parts are multiples of 1/8 and so lie exactly on the 1/256 grid. Point 1 as a start
        // is x = 8 + 1919 / 8 = 247.875 and y = 8 + 1009 / 8 = 134.125; point 2 as a move adds
        // (-1.625, 0) and gives (246.25, 134.125). Steps that are not multiples of 1/256 would be
        // rounded when stored, and the pixel comparisons would no longer be exact.
        m_last = starting ? QPointF(8 + (m_points * 7919 % 3000) / 8.0, 8 + (m_points * 1009 % 3800) / 8.0)
                          : m_last + QPointF((m_points % 7 - 3) * 1.625, (m_points % 5 - 2) * 2.375);
        return m_last;
    }

    // Adds a path of one point and returns it, because drag needs the very object that is in the
    // painting in order to replace it.
    PathDrawablePtr begin(bool erasing)
    {
        const PointList start { nextPoint(true) };
        if (erasing) {
            const auto eraser = std::make_shared<EraseDrawable>(start, 9.5);
            // An eraser goes on top of a group that holds all that was painted before. Grouping
            // must come first, or the eraser would end up inside the group. The two calls make one
            // undo step: drawablesStaySharedWithTheirActions finds a GroupedAction whose second
            // member adds the eraser.
            m_controller.groupDrawables();
            m_controller.addDrawables({ eraser }, false);
            return eraser;
        }
        // The red part follows the point counter, so neighbouring strokes differ in colour and two
        // that changed places would show in the text and in the pixels.
        const auto stroke = std::make_shared<FreeStyleDrawable>(start, qRgba(m_points % 256, 90, 200, 255), 3.25);
        m_controller.addDrawables({ stroke });
        return stroke;
    }

    // Extends the path one point at a time. Each move builds a new drawable and swaps it for the
    // one shown, and the last one is returned so that a later drag can carry on from it, as step x
    // does.
    PathDrawablePtr drag(PathDrawablePtr stroke, int moves)
    {
        for (int move = 0; move < moves; ++move) {
            const PathDrawablePtr grown = stroke->extended(nextPoint(false));
            m_controller.replaceDrawable(stroke, grown);
            stroke = grown;
        }
        return stroke;
    }

    // Marks the end of a user action. The journal is expected to record a drawn step here, not on
    // each change, which is why undo and redo in run do without it.
    void finish() { emit m_controller.actionFinished(); }

    // A flattened coloring: colour in translucent and opaque bands, transparent elsewhere.
    void picture()
    {
        QImage image(96, 120, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < image.height(); ++y) {
            // Only every third column is painted, and y < 60 splits opaque from translucent, so
            // the picture has sharp edges in its alpha. Lossy storage or a lost alpha channel
            // would change the captured pixels.
            for (int x = 0; x < image.width(); x += 3)
                image.setPixel(x, y, qRgba(x * 2, y * 2, 90, y < 60 ? 255 : 120));
        }
        m_controller.addDrawables({ std::make_shared<ImageDrawable>(image, QRectF(12, 20, 240, 300)) });
        finish();
    }

    void fill()
    {
        // The counter varies size, place and colour. The first fill has a 31x25 mask over a
        // 46.5x37.5 rectangle at (11, 21), so a mask is drawn at one and a half times its own
        // size.
        ++m_fills;
        const QSize size(30 + m_fills % 17, 24 + m_fills % 11);
        const QRectF rect(QPointF(10 + m_fills % 300, 20 + m_fills % 400), QSizeF(size) * 1.5);
        const QRgb color = qRgba(220, m_fills % 256, 40, 200);
        m_controller.addDrawables({ std::make_shared<FillDrawable>(discMask(size), rect, color) });
        finish();
    }

    // As a drag shows it: added, then replaced as the pointer moves on; every other one radial.
    void gradientFill()
    {
        ++m_fills;
        const QSize size(40 + m_fills % 13, 30 + m_fills % 7);
        const QRectF rect(QPointF(30 + m_fills % 200, 40 + m_fills % 300), QSizeF(size) * 1.25);
        const QImage mask = discMask(size);
        // Plain fills count too, so the shape depends on all fills before it and not just on the
        // gradients. In "GfG" the gradients are fills 1 and 3 and both are radial; "GG" would give
        // one radial and one linear.
        const FillGradient::Shape shape = m_fills % 2 ? FillGradient::Shape::radial : FillGradient::Shape::linear;
        FillGradient gradient { shape, rect.topLeft() + QPointF(3.5, 4.25), rect.center(), qRgba(20, m_fills % 256, 200, 255),
                                qRgba(240, 200, 10, 160) };
        DrawablePtr shown = std::make_shared<GradientFillDrawable>(mask, rect, gradient);
        m_controller.addDrawables({ shown });
        // One third has no exact binary form and lies off the 1/256 grid on which stroke points
        // are kept. The comparison therefore passes only if gradient ends are stored as full
        // doubles.
        gradient.end = rect.bottomRight() - QPointF(1.0 / 3, 2);
        const auto moved = std::make_shared<GradientFillDrawable>(mask, rect, gradient);
        m_controller.replaceDrawable(shown, moved);
        finish();
    }

    void recolourLast()
    {
        const DrawableList &drawables = m_controller.value().drawables();
        const auto last = drawables.isEmpty() ? nullptr
                                              : std::dynamic_pointer_cast<const FreeStyleDrawable>(drawables.last());
        // Checked before last is used, as the pointer is null for an empty painting or for another
        // kind of drawable. The check returns from this method alone, so nothing is replaced and
        // no finish is sent.
        QVERIFY2(last, "R needs a stroke last");
        const auto recoloured = std::make_shared<FreeStyleDrawable>(last->points(), 0xFF10A010, last->strokeWidth());
        // Replaces a drawable whose step is already finished, unlike the replacements during a
        // drag. It adds no undo step, so the journal rows expect a snapshot here.
        m_controller.replaceDrawable(last, recoloured);
        finish();
    }

    PainterController &m_controller;
    int m_points = 0;
    QPointF m_last;
    int m_fills = 0;
};

// The mask's pixels, row after row, as text.
QString maskBits(const QImage &mask)
{
    // Reads pixel by pixel instead of comparing the image's memory, since the bytes that pad each
    // scan line are not part of the mask and may differ between equal masks.
    QString bits;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            bits.append(mask.pixelIndex(x, y) ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

// The drawables as text: kind, fields and members, so two paintings compare by structure.
// Written into one string: each erase groups the painting, so groups nest as deep as there are
// erases, and building each level's text apart would copy the inner ones once per level.
void describeInto(const DrawableList &drawables, QString &out)
{
    bool first = true;
    for (const DrawablePtr &drawable : drawables) {
        if (!first)
            out += QStringLiteral("; ");
        first = false;
        const QString hidden = drawable->hidden() ? QStringLiteral("hidden ") : QString();
        // Groups are followed inwards, writing into the same string; the recursion goes as deep as
        // the groups nest, which for the 10000 action row is over a thousand levels.
        if (const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(drawable)) {
            out += hidden + QStringLiteral("group[");
            describeInto(group->drawables(), out);
            out += QLatin1Char(']');
        } else if (const auto fill = std::dynamic_pointer_cast<const GradientFillDrawable>(drawable)) {
            const FillGradient &gradient = fill->gradient();
            const QRectF rect = fill->rect();
            // Seventeen significant digits are enough to tell any two doubles apart, so equal text
            // means equal numbers for the gradient's ends and rectangle.
            out += (hidden + QStringLiteral("gradient %1 %2,%3 %4 to %5,%6 %7 %8,%9 %10x%11 mask %12")
                                          .arg(gradient.shape == FillGradient::Shape::radial ? QStringLiteral("radial") : QStringLiteral("linear"))
                                          .arg(gradient.start.x(), 0, 'g', 17)
                                          .arg(gradient.start.y(), 0, 'g', 17)
                                          .arg(gradient.startColor, 0, 16)
                                          .arg(gradient.end.x(), 0, 'g', 17)
                                          .arg(gradient.end.y(), 0, 'g', 17)
                                          .arg(gradient.endColor, 0, 16)
                                          .arg(rect.x(), 0, 'g', 17)
                                          .arg(rect.y(), 0, 'g', 17)
                                          .arg(rect.width(), 0, 'g', 17)
                                          .arg(rect.height(), 0, 'g', 17)
                                          .arg(maskBits(fill->mask())));
        } else if (const auto fill = std::dynamic_pointer_cast<const FillDrawable>(drawable)) {
            const QRectF rect = fill->rect();
            // These numbers use the default of six significant digits, so this text shows a fill's
            // rectangle only coarsely. strokeFieldsSurvive compares the rectangle itself.
            out += (hidden + QStringLiteral("fill %1 %2,%3 %4x%5 mask %6x%7 %8")
                                          .arg(fill->color(), 0, 16)
                                          .arg(rect.x())
                                          .arg(rect.y())
                                          .arg(rect.width())
                                          .arg(rect.height())
                                          .arg(fill->mask().width())
                                          .arg(fill->mask().height())
                                          .arg(maskBits(fill->mask())));
        } else if (const auto path = std::dynamic_pointer_cast<const PathDrawable>(drawable)) {
            const auto stroke = std::dynamic_pointer_cast<const FreeStyleDrawable>(drawable);
            QStringList points;
            for (const QPointF &point : path->points().toList())
                points.append(QStringLiteral("%1,%2").arg(point.x(), 0, 'g', 17).arg(point.y(), 0, 'g', 17));
            // A path that is no FreeStyleDrawable is written as an erase, without a colour.
            const QString kind = stroke ? QStringLiteral("stroke %1").arg(stroke->color(), 0, 16) : QStringLiteral("erase");
            out += (hidden + kind + QStringLiteral(" %1 (%2)").arg(path->strokeWidth()).arg(points.join(QLatin1Char(' '))));
        } else {
            // Drawables that match none of the casts all read alike here. Differences between them
            // show only in the pixels that capture compares.
            out += QStringLiteral("?");
        }
    }
}

QString describe(const DrawableList &drawables)
{
    QString out;
    describeInto(drawables, out);
    return out;
}

// The painting rendered onto a picture of size, the content scaled to fill it.
QImage capture(const DrawableList &drawables, QSize size)
{
    // A new image holds undefined contents, so it is filled before painting; otherwise two
    // captures of the same painting could differ where nothing is drawn.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Each axis is scaled on its own: 200x250 gives 0.5 for both, while 333x417 gives 0.8325 and
    // 0.834. The second size thus tests drawing at uneven fractional scales, where small
    // differences in position reach the pixels.
    painter.scale(size.width() / contentSize.width(), size.height() / contentSize.height());
    Painter(nullptr, drawables).paint(painter, contentSize);
    return image;
}

// Both controllers hold the same painting and queues, compared by structure and pixels.
void compareControllers(const PainterController &actual, const PainterController &expected, bool pixels = true)
{
    // The queues are compared only by length here; what their actions do is shown by
    // compareHistories, which runs them. A failing QCOMPARE leaves this function but not its
    // caller, so a caller that loops has to ask currentTestFailed itself.
    QCOMPARE(actual.undoQueue().size(), expected.undoQueue().size());
    QCOMPARE(actual.redoQueue().size(), expected.redoQueue().size());
    QCOMPARE(describe(actual.value().drawables()), describe(expected.value().drawables()));
    if (!pixels)
        return;
    for (const QSize size : { QSize(200, 250), QSize(333, 417) })
        QCOMPARE(capture(actual.value().drawables(), size), capture(expected.value().drawables(), size));
}

// Undoes everything on both, then redoes everything, comparing every stride steps and at the ends.
void compareHistories(PainterController &actual, PainterController &expected, int stride = 1)
{
    // The expected controller sets the pace and the actual one must be able to follow at each
    // step. Steps count from 1, so a stride of 5000 compares after steps 5000, 10000 and so on and
    // once more when nothing is left to undo; a stride of 1 compares after each step.
    for (int step = 1; expected.canUndo(); ++step) {
        QVERIFY(actual.canUndo());
        expected.undo();
        actual.undo();
        if (step % stride == 0 || !expected.canUndo()) {
            compareControllers(actual, expected);
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Catches a history that is longer than the expected one, which the loop above cannot see as
    // it ends with the expected queue.
    QVERIFY(!actual.canUndo());
    // Redoes more than was undone above if the history already held undone steps. Both controllers
    // therefore end with everything redone, not in the state they came in with, so comparisons of
    // the original state must come before this call.
    for (int step = 1; expected.canRedo(); ++step) {
        QVERIFY(actual.canRedo());
        expected.redo();
        actual.redo();
        if (step % stride == 0 || !expected.canRedo()) {
            compareControllers(actual, expected);
            if (QTest::currentTestFailed())
                return;
        }
    }
    QVERIFY(!actual.canRedo());
}

// The undo queue's added drawables by their position in the painting (-1 where not there).
QList<qsizetype> addedPositions(const PaintingState &state)
{
    QList<qsizetype> positions;
    // Walks into grouped actions, such as an erase, as their members hold additions too. It is a
    // std::function because the lambda has to call itself by name.
    std::function<void(const ActionPtr &)> visit = [&](const ActionPtr &action) {
        if (const auto group = std::dynamic_pointer_cast<GroupedAction>(action)) {
            for (const ActionPtr &member : group->actions())
                visit(member);
        } else if (const auto addition = std::dynamic_pointer_cast<AddDrawablesAction>(action)) {
            for (const DrawablePtr &drawable : addition->drawables())
                positions.append(state.drawables.indexOf(drawable.get()));
        }
    };
    for (const ActionPtr &action : state.undoQueue)
        visit(action);
    return positions;
}

// CRC-32 as zlib computes it, bit by bit, to frame hostile records by hand.
quint32 crc32Of(const QByteArray &bytes)
{
    // Starts with all bits set and inverts at the end, so empty input gives 0 and the ASCII text
    // 123456789 gives CBF43926. The loop takes the lowest bit first, which is why the polynomial
    // is written in reversed form.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte of 0x80 would otherwise widen to
        // 0xFFFFFF80 and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A document holding body as it is, framed and checksummed as a genuine one.
QByteArray documentWithBody(const ByteWriter &body)
{
    // With the frame and checksum in order, decoding gets as far as the body, so the reason a test
    // expects comes from the body's own checks.
    return sealed_record::seal("TNTD", PaintingDocument::formatVersion, body.data());
}

// The start of a body: the content size.
ByteWriter bodyStart()
{
    // After these two doubles a body holds four counted lists: the table of stored drawables, the
    // painting as indices into that table, and the two action queues. Callers append only as much
    // of this as the case needs, because decoding stops at the first thing it refuses.
    ByteWriter body;
    body.f64(contentSize.width());
    body.f64(contentSize.height());
    return body;
}

// A document's bytes: one stroke and one fill with their additions.
QByteArray sampleDocument()
{
    auto controller = newController();
    // The erase also groups the stroke and the fill, so the bytes hold a group and a grouped
    // action besides the plain ones.
    Session(*controller).run(QStringLiteral("dfe"));
    return PaintingDocument::encode(PaintingDocument::stateOf(*controller));
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    // The array is taken by value, so the document passed in stays as it was and can serve the
    // next row. The position must lie within it.
    bytes[at] = value;
    return bytes;
}

// Records the entries a journal hands out until stop(), and encodes them later on another thread,
// as the application's worker does while the painting goes on changing.
class Recording
{
public:
    // The slot keeps this object's address and a reference to the controller. Copying is therefore
    // deleted below, and the controller must live until the recording is stopped or destroyed.
    Recording(PaintingJournal &journal, const PainterController &controller)
    {
        const auto keep = [this, &controller](const PaintingJournal::Entry &entry) {
            m_entries.append(entry);
            // The entry's kind is the index into this string: 1 for a push, 2 for undo, 3 for redo
            // and 4 for a snapshot. A change to the order of the enum has to be made here as well.
            const char *letters = "?pURs";
            kinds.append(QLatin1Char(letters[int(entry.kind())]));
            paintings.append(describe(controller.value().drawables()));
        };
        // The receiver object is the context of the connection, so destroying it ends the
        // connection. The journal itself can go on and be recorded again by another Recording.
        QObject::connect(&journal, &PaintingJournal::entryReady, m_receiver.get(), keep);
    }
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;

    // Called before a test undoes and redoes the live controller for comparison, as those steps
    // would otherwise be recorded too. What was gathered up to then stays readable.
    void stop() { m_receiver.reset(); }

    QList<QByteArray> encoded() const
    {
        // The entries are copied into the task, and get() waits for it and passes on an exception
        // thrown by encode. Since the encoding runs after later steps have changed the painting,
        // an entry that still leaned on the live state would give wrong bytes.
        return std::async(std::launch::async, [entries = m_entries] {
                   QList<QByteArray> bytes;
                   for (const PaintingJournal::Entry &entry : entries)
                       bytes.append(entry.encode());
                   return bytes;
               }).get();
    }

    // The entries' kinds: p push, U undo, R redo, s snapshot.
    QString kinds;
    // The painting after each entry.
    QStringList paintings;

private:
    QList<PaintingJournal::Entry> m_entries;
    // Declared last so that it is destroyed first: the connection is gone before the lists that
    // the slot writes to.
    std::unique_ptr<QObject> m_receiver = std::make_unique<QObject>();
};

} // namespace

// Each slot builds its own controllers, so the tests do not depend on their order. A slot whose
// name ends in _data fills the table for the slot it is named after, which then runs once per row.
class TestScribboDocument : public QObject
{
    Q_OBJECT

private slots:
    void roundTripRestoresPaintingAndHistory_data();
    void roundTripRestoresPaintingAndHistory();
    void drawablesStaySharedWithTheirActions();
    void strokeFieldsSurvive();
    void brushFieldsSurvive();
    void damagedDocumentsAreRefused_data();
    void damagedDocumentsAreRefused();
    void unstorableDrawablesAreRefused();
    void restoreIsOneChange();
    void undoQueueKeepsTheNewestSteps();
    void journalReplayMatchesTheLiveHistory_data();
    void journalReplayMatchesTheLiveHistory();
    void journalStepsAtTheBoundStayPushes();
    void journalCatchesUpAfterWhatItCannotStore();
    void tornLastEntryKeepsTheEarlierOnes();
    void journalFollowsTheCanvasInput();
};

void TestScribboDocument::roundTripRestoresPaintingAndHistory_data()
{
    QTest::addColumn<QString>("steps");
    // How often compareHistories compares. Each comparison describes the painting and renders it
    // twice on both sides, so a long history is checked only now and then.
    QTest::addColumn<int>("stride");
    QTest::newRow("empty painting") << QString() << 1;
    QTest::newRow("one stroke") << QStringLiteral("d") << 1;
    QTest::newRow("erase stroke") << QStringLiteral("dde") << 1;
    QTest::newRow("fill") << QStringLiteral("f") << 1;
    QTest::newRow("gradient fills") << QStringLiteral("GfG") << 1;
    QTest::newRow("mixture") << QStringLiteral("dfdGedfgdedGd") << 1;
    QTest::newRow("picture painted over and erased") << QStringLiteral("pdfedu") << 1;
    QTest::newRow("some undone") << QStringLiteral("dfdedfdduuu") << 1;
    // Five steps, four undone and two redone, leave three performed and two waiting, so both
    // queues are filled and the border between them has been crossed in both directions.
    QTest::newRow("undone then redone in part") << QStringLiteral("ddefduuuurr") << 1;
    QTest::newRow("stroke undone while drawn") << QStringLiteral("dxd") << 1;
    // Nine steps repeated 1111 times and one more stroke make 10000, followed by twelve undos.
    // Each repetition holds one erase, so the painting also becomes a nest of more than a thousand
    // groups.
    QTest::newRow("10000 actions") << QStringLiteral("dddddddfe").repeated(1111) + QStringLiteral("duuuuuuuuuuuu") << 5000;
}

void TestScribboDocument::roundTripRestoresPaintingAndHistory()
{
    QFETCH(QString, steps);
    QFETCH(int, stride);
    auto original = newController();
    Session(*original).run(steps);

    const QByteArray bytes = PaintingDocument::encode(PaintingDocument::stateOf(*original));
    const PaintingState decoded = PaintingDocument::decode(bytes);
    // Points already on the stored grid come back exactly, so writing again changes nothing.
    QCOMPARE(PaintingDocument::encode(decoded), bytes);
    // Restoring and drawing would look right even if an action held a separate copy of its
    // drawable. Comparing positions shows that the link itself was kept.
    QCOMPARE(addedPositions(decoded), addedPositions(PaintingDocument::stateOf(*original)));

    auto restored = PainterController::fromValue(drawingValue());
    PaintingDocument::restore(*restored, decoded);
    QCOMPARE(restored->contentSize(), contentSize);
    compareControllers(*restored, *original);
    // Comes last because it changes both controllers. It also proves the contents of the queues,
    // of which compareControllers has only seen the lengths.
    compareHistories(*restored, *original, stride);
}

void TestScribboDocument::drawablesStaySharedWithTheirActions()
{
    auto original = newController();
    Session(*original).run(QStringLiteral("ddfe"));
    const PaintingState decoded = PaintingDocument::decode(PaintingDocument::encode(PaintingDocument::stateOf(*original)));

    // The erase grouped the painting: the group's members are the very drawables the earlier
    // additions added.
    QCOMPARE(decoded.drawables.size(), 2);
    const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(decoded.drawables.at(0));
    QVERIFY(group);
    QCOMPARE(group->drawables().size(), 3);
    for (int index = 0; index < 3; ++index) {
        // Steps d, d and f are the first three undo actions, in the order in which the group lists
        // their drawables, so one index serves both.
        const auto addition = std::dynamic_pointer_cast<AddDrawablesAction>(decoded.undoQueue.at(size_t(index)));
        QVERIFY(addition);
        QVERIFY(addition->isPerformed());
        QCOMPARE(addition->drawables().at(0).get(), group->drawables().at(index).get());
    }
    const auto erase = std::dynamic_pointer_cast<GroupedAction>(decoded.undoQueue.back());
    QVERIFY(erase);
    QVERIFY(erase->isPerformed());
    // The parts of a grouped action keep their own performed state, so the group's alone does not
    // vouch for them. The first part is the grouping, the second adds the eraser.
    QVERIFY(erase->actions().at(0)->isPerformed() && erase->actions().at(1)->isPerformed());
    const auto eraseAddition = std::dynamic_pointer_cast<AddDrawablesAction>(erase->actions().at(1));
    QVERIFY(eraseAddition);
    QCOMPARE(eraseAddition->drawables().at(0).get(), decoded.drawables.at(1).get());

    // Undone actions come back not performed, sharing what they would add again.
    original->undo();
    // The two undos take back the erase and then the fill, so the redo further down brings back
    // the fill first.
    original->undo();
    const PaintingState undone = PaintingDocument::decode(PaintingDocument::encode(PaintingDocument::stateOf(*original)));
    QCOMPARE(undone.redoQueue.size(), size_t(2));
    QVERIFY(!undone.redoQueue.front()->isPerformed() && !undone.redoQueue.back()->isPerformed());
    auto restored = PainterController::fromValue(drawingValue());
    PaintingDocument::restore(*restored, undone);
    restored->redo();
    const auto fill = std::dynamic_pointer_cast<AddDrawablesAction>(restored->undoQueue().back());
    QVERIFY(fill);
    // Redo must show the object that the action holds and not an equal copy, as undoing and
    // replacing work on that object.
    QCOMPARE(restored->value().drawables().last().get(), fill->drawables().at(0).get());
}

void TestScribboDocument::strokeFieldsSurvive()
{
    // Points off the stored grid, widths and colours that need every bit.
    const QList<QPointF> points { QPointF(0.1, 1e-9), QPointF(-3.3333, 123.456789), QPointF(1e6 + 0.7, -2.002) };
    const auto stroke = std::make_shared<FreeStyleDrawable>(PointList(points), 0x80123456, 0.1 + 0.2, true);
    const auto eraser = std::make_shared<EraseDrawable>(PointList(points), 1.0 / 3.0);
    const QImage mask = discMask(QSize(13, 9));
    const auto fill = std::make_shared<FillDrawable>(mask, QRectF(0.3, 1.0 / 7.0, 19.5, 13.25), 0x7FFEDCBA, true);
    // Rows all set, all clear, alternating, set from the start with runs across whole bytes, and
    // set only at the very end.
    QImage pattern(70, 5, QImage::Format_MonoLSB);
    pattern.fill(0);
    for (int x = 0; x < 70; ++x) {
        pattern.setPixel(x, 0, 1);
        pattern.setPixel(x, 2, x % 2);
        // Row 3 splits into 17 set, 23 clear, 25 set and 5 clear pixels, 70 in all. The runs begin
        // and end off byte borders and the second set one covers three whole bytes, while the
        // width leaves the last byte of each row only partly used.
        pattern.setPixel(x, 3, x < 17 || (x >= 40 && x < 65) ? 1 : 0);
    }
    pattern.setPixel(69, 4, 1);
    const auto patterned = std::make_shared<FillDrawable>(pattern, QRectF(0, 0, 70, 5), 0xFF000000);
    const FillGradient spread { FillGradient::Shape::radial, QPointF(3.1, 1e-9), QPointF(-3.3333, 123.456789), 0x80123456, 0xFFFEDCBA };
    const auto gradient = std::make_shared<GradientFillDrawable>(mask, QRectF(0.3, 1.0 / 7.0, 19.5, 13.25), spread, true);
    // Both queues are empty, so the drawables are stored through the painting alone, without any
    // action that refers to them.
    PaintingState state { QSizeF(1080.5, 1350.25), DrawableList { stroke, eraser, fill, patterned, gradient }, {}, {} };

    const QByteArray bytes = PaintingDocument::encode(state);
    const PaintingState decoded = PaintingDocument::decode(bytes);
    // Covers all fields at once, and shows that the rounding of points settles: a point read back
    // from the grid is written as the same grid value.
    QCOMPARE(PaintingDocument::encode(decoded), bytes);
    QCOMPARE(decoded.contentSize, state.contentSize);
    QCOMPARE(decoded.drawables.size(), 5);

    const auto storedStroke = std::dynamic_pointer_cast<const FreeStyleDrawable>(decoded.drawables.at(0));
    const auto storedEraser = std::dynamic_pointer_cast<const EraseDrawable>(decoded.drawables.at(1));
    const auto storedFill = std::dynamic_pointer_cast<const FillDrawable>(decoded.drawables.at(2));
    QVERIFY(storedStroke && storedEraser && storedFill);
    QCOMPARE(storedStroke->color(), stroke->color());
    // QCOMPARE accepts doubles that are merely close. The plain comparison demands the exact
    // value, which for 0.1 + 0.2 differs from 0.3 only in the last bits.
    QVERIFY(storedStroke->strokeWidth() == stroke->strokeWidth());
    QVERIFY(storedStroke->hidden());
    QVERIFY(storedEraser->strokeWidth() == eraser->strokeWidth());
    QVERIFY(!storedEraser->hidden());
    for (const PathDrawablePtr &path : { PathDrawablePtr(storedStroke), PathDrawablePtr(storedEraser) }) {
        QCOMPARE(path->points().size(), points.size());
        for (qsizetype index = 0; index < points.size(); ++index) {
            const QPointF kept = path->points().at(index);
            // Within half a step of the 1/256 pixel grid, and on it.
            QVERIFY(std::abs(kept.x() - points.at(index).x()) <= 1.0 / 512);
            QVERIFY(std::abs(kept.y() - points.at(index).y()) <= 1.0 / 512);
            // Multiplying by 256 only moves the exponent of a double, so a value on the grid gives
            // a whole number without any rounding error.
            QCOMPARE(kept.x() * 256, std::round(kept.x() * 256));
        }
    }
    QCOMPARE(storedFill->color(), fill->color());
    QVERIFY(storedFill->rect() == fill->rect());
    QVERIFY(storedFill->hidden());
    QCOMPARE(storedFill->mask().size(), mask.size());
    QCOMPARE(maskBits(storedFill->mask()), maskBits(mask));
    const auto storedPattern = std::dynamic_pointer_cast<const FillDrawable>(decoded.drawables.at(3));
    QVERIFY(storedPattern);
    QCOMPARE(maskBits(storedPattern->mask()), maskBits(pattern));

    const auto storedGradient = std::dynamic_pointer_cast<const GradientFillDrawable>(decoded.drawables.at(4));
    QVERIFY(storedGradient);
    QVERIFY(storedGradient->gradient() == spread);
    QVERIFY(storedGradient->rect() == gradient->rect());
    QVERIFY(storedGradient->hidden());
    QCOMPARE(maskBits(storedGradient->mask()), maskBits(mask));
    // Painted alike, pixel for pixel, at the mask's own scale and zoomed.
    for (const qreal scale : { 1.0 / 1.5, 4.0 }) {
        const auto painted = [scale](const Drawable &drawable) {
            QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.scale(scale, scale);
            drawable.draw(painter, QSizeF(image.size()) / scale);
            return image;
        };
        QCOMPARE(painted(*storedGradient), painted(*gradient));
    }
}

// Every field of a brush stroke, and one region shared by two strokes, which stays shared.
void TestScribboDocument::brushFieldsSurvive()
{
    // The points already lie on the 1/256 grid, so this test is about the other fields and the
    // points come back unchanged.
    const PointList points { QPointF(10.25, 20.5), QPointF(30, 40), QPointF(50.5, 12) };
    // One entry for each of the three points. The eraser gets an empty set instead, which must
    // come back empty and not filled with defaults.
    const StrokeDynamics dynamics(std::vector<StrokeDynamics::Point> { { 10, 255 }, { 128, 0 }, { 255, 77 } });
    const auto region = std::make_shared<const RegionMask>(discMask(QSize(21, 17)), QRectF(5, 6, 42, 34));
    const auto watercolor = std::make_shared<BrushDrawable>(
            points, BrushDrawable::Brush { BrushKind::watercolor, 0x80ABCDEF, 7.5, false }, dynamics, region, true);
    // Uses the same region object as the watercolor stroke, which is what the clip comparison
    // below depends on, while the airbrush has none. The three strokes thus cover a region stored
    // first, one referred to again and one left out.
    const auto eraser = std::make_shared<BrushDrawable>(points, BrushDrawable::Brush { BrushKind::pen, 0xFF000000, 3, true },
                                                        StrokeDynamics(), region);
    const auto airbrush = std::make_shared<BrushDrawable>(points, BrushDrawable::Brush { BrushKind::airbrush, 0xFF00FF00, 30, false });
    PaintingState state { contentSize, DrawableList { watercolor, eraser, airbrush }, {}, {} };

    const QByteArray bytes = PaintingDocument::encode(state);
    const PaintingState decoded = PaintingDocument::decode(bytes);
    QCOMPARE(PaintingDocument::encode(decoded), bytes);
    const auto storedWatercolor = std::dynamic_pointer_cast<const BrushDrawable>(decoded.drawables.at(0));
    const auto storedEraser = std::dynamic_pointer_cast<const BrushDrawable>(decoded.drawables.at(1));
    const auto storedAirbrush = std::dynamic_pointer_cast<const BrushDrawable>(decoded.drawables.at(2));
    QVERIFY(storedWatercolor && storedEraser && storedAirbrush);
    QVERIFY(storedWatercolor->brush() == watercolor->brush());
    QVERIFY(storedEraser->brush() == eraser->brush());
    QVERIFY(storedAirbrush->brush() == airbrush->brush());
    QVERIFY(storedWatercolor->hidden() && !storedEraser->hidden());
    QCOMPARE(storedWatercolor->dynamics().size(), 3);
    for (qsizetype index = 0; index < 3; ++index)
        QCOMPARE(storedWatercolor->dynamics().at(index), dynamics.at(index));
    QVERIFY(storedEraser->dynamics().isEmpty());
    QVERIFY(storedWatercolor->clip());
    // Compares the two pointers, so equal copies would fail. The region's contents are checked
    // separately in the lines that follow.
    QCOMPARE(storedWatercolor->clip(), storedEraser->clip());
    QVERIFY(storedWatercolor->clip()->rect() == region->rect());
    QCOMPARE(maskBits(storedWatercolor->clip()->mask()), maskBits(region->mask()));
    QVERIFY(!storedAirbrush->clip());
}

void TestScribboDocument::damagedDocumentsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Rows that change or cut this document leave the rest of it valid, so each has a single
    // cause. Rows written by hand below cover what cannot be reached by damaging a valid document,
    // since the checksum would refuse it first.
    const QByteArray document = sampleDocument();
    // The frame: magic, version at 4, body length at 6, packed length at 10, packed body at 14.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("garbage") << QByteArray("PK\x03\x04 not a painting at all") << QStringLiteral("not a painting document");
    QTest::newRow("magic only") << document.first(4) << QStringLiteral("truncated");
    // Ends inside the packed length, which takes bytes 10 to 13, so the fixed part of the frame is
    // itself incomplete.
    QTest::newRow("cut in the header") << document.first(12) << QStringLiteral("truncated");
    QTest::newRow("cut in the body") << document.first(document.size() / 2) << QStringLiteral("truncated");
    QTest::newRow("checksum cut") << document.first(document.size() - 1) << QStringLiteral("truncated");
    QTest::newRow("bytes appended") << document + QByteArray(3, 'x')
                                    << QStringLiteral("3 unexpected bytes after the checksum");
    // Byte 20 lies in the packed body, which starts at 14. The reason expected is the checksum, so
    // it has to be tested before the body is unpacked.
    QTest::newRow("flipped body byte") << withByte(document, 20, char(document.at(20) ^ 0x10))
                                       << QStringLiteral("checksum mismatch");
    // The checksum fills the last four bytes, so this position is inside it and the body stays as
    // it was.
    const qsizetype inChecksum = document.size() - 2;
    QTest::newRow("flipped checksum byte") << withByte(document, inChecksum, char(document.at(inChecksum) ^ 1))
                                           << QStringLiteral("checksum mismatch");
    // The checksum is not renewed after the change, yet the version is the reason expected. The
    // version must therefore be looked at before the checksum, so that a newer document is
    // reported as such. Byte 4 is the low byte of the number, hence 7 is read as 7.
    QTest::newRow("newer version") << withByte(document, 4, 7) << QStringLiteral("format version 7 is newer than 1");

    ByteWriter hugeBody;
    hugeBody.bytes("TNTD", 4);
    hugeBody.u16(1);
    hugeBody.u32(0xFFFFFFFF);
    hugeBody.u32(2);
    hugeBody.bytes("xx", 2);
    // The sum covers everything before it, header included, and is correct here, so the claimed
    // length is the only thing to object to.
    hugeBody.u32(quint32(crc32Of(hugeBody.data())));
    QTest::newRow("hostile body length") << hugeBody.data()
                                         << QStringLiteral("body of 4294967295 bytes exceeds the limit of 268435456");

    ByteWriter ratio;
    ratio.bytes("TNTD", 4);
    ratio.u16(1);
    // 200 MiB is 209715200 bytes, below the limit of 268435456, so the length check lets it pass.
    // Deflate reaches a ratio of about 1032 to 1 at best, so two packed bytes could give some 2
    // KiB, and the claim is refused as impossible.
    ratio.u32(200u * 1024 * 1024);
    ratio.u32(2);
    ratio.bytes("xx", 2);
    ratio.u32(quint32(crc32Of(ratio.data())));
    QTest::newRow("more than deflate can pack") << ratio.data() << QStringLiteral("damaged body");

    ByteWriter count = bodyStart();
    // A count is held against the bytes that are left before anything is set aside for it: 2 to
    // the power of 60 items cannot fit in ten bytes.
    count.varint(quint64(1) << 60);
    count.bytes(QByteArray(10, 0));
    QTest::newRow("hostile drawable count") << documentWithBody(count)
                                            << QStringLiteral("count 1152921504606846976 exceeds the 10 bytes left");

    ByteWriter unknownKind = bodyStart();
    unknownKind.varint(1);
    unknownKind.u8(42);
    unknownKind.varint(0);
    QTest::newRow("unknown drawable kind") << documentWithBody(unknownKind) << QStringLiteral("unknown drawable kind 42");

    ByteWriter recordTooLong = bodyStart();
    recordTooLong.varint(1);
    recordTooLong.u8(1);
    // The record claims 1000 bytes while a single one follows.
    recordTooLong.varint(1000);
    recordTooLong.u8(0);
    QTest::newRow("record longer than the body") << documentWithBody(recordTooLong) << QStringLiteral("truncated");

    // A fill record with the given mask size whose rows are the given runs.
    const auto fillRecord = [](int width, int height, const QList<quint64> &rowRuns) {
        ByteWriter fill;
        fill.u8(0);
        fill.u32(0xFF000000);
        for (int number = 0; number < 4; ++number)
            fill.f64(10);
        fill.varint(quint64(width));
        fill.varint(quint64(height));
        for (int row = 0; row < height; ++row)
            for (const quint64 run : rowRuns)
                fill.varint(run);
        ByteWriter record;
        record.u8(3);
        record.varint(quint64(fill.size()));
        record.bytes(fill.data());
        return record.data();
    };

    // A gradient fill record: its shape, its colours and numbers (gradient ends, then rectangle),
    // with a one-row mask.
    const auto gradientRecord = [](quint8 shape, const QList<double> &numbers) {
        ByteWriter fill;
        fill.u8(0);
        fill.u8(shape);
        fill.u32(0xFF000000);
        fill.u32(0xFFFFFFFF);
        for (const double number : numbers)
            fill.f64(number);
        fill.varint(8);
        fill.varint(1);
        fill.varint(0);
        fill.varint(8);
        ByteWriter body = bodyStart();
        body.varint(1);
        body.u8(7);
        body.varint(quint64(fill.size()));
        body.bytes(fill.data());
        // Empty painting and empty queues complete the body, so a gradient record that were
        // wrongly accepted would decode without error and the test would notice.
        body.varint(0);
        body.varint(0);
        body.varint(0);
        return documentWithBody(body);
    };
    // Valid numbers, used with the shapes 0 and 3 on either side of the two known ones, so that
    // only the shape can be refused.
    const QList<double> sound { 1, 2, 30, 40, 0, 0, 8, 1 };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("gradient without a shape") << gradientRecord(0, sound) << QStringLiteral("unknown gradient shape 0");
    QTest::newRow("unknown gradient shape") << gradientRecord(3, sound) << QStringLiteral("unknown gradient shape 3");
    QTest::newRow("gradient from nowhere") << gradientRecord(1, { nan, 2, 30, 40, 0, 0, 8, 1 })
                                           << QStringLiteral("number that is not finite");
    QTest::newRow("gradient to infinity") << gradientRecord(2, { 1, 2, 30, -infinity, 0, 0, 8, 1 })
                                          << QStringLiteral("number that is not finite");
    QTest::newRow("gradient over an infinite rectangle") << gradientRecord(1, { 1, 2, 30, 40, 0, 0, infinity, 1 })
                                                         << QStringLiteral("number that is not finite");
    // The rectangle's width and height are missing. Reading the width takes eight bytes, but only
    // seven remain in the whole body, four of the mask and three empty counts, so the reader runs
    // out and does not take mask bytes for a number.
    QTest::newRow("gradient cut short") << gradientRecord(1, { 1, 2, 30, 40, 0, 0 }) << QStringLiteral("truncated");

    ByteWriter hugeMask = bodyStart();
    hugeMask.varint(1);
    // No rows are written, so a reader that trusted the size would first set aside memory for ten
    // thousand million pixels. The bounds must be checked before that.
    hugeMask.bytes(fillRecord(100000, 100000, {}));
    QTest::newRow("hostile mask size") << documentWithBody(hugeMask)
                                       << QStringLiteral("mask of 100000x100000 is outside 1x1 to 8192x8192");

    // A picture whose header claims a side beyond the bounds: refused before it is decoded.
    const auto pictureRecord = [](const QImage &image) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ByteWriter picture;
        picture.u8(0);
        for (int number = 0; number < 4; ++number)
            picture.f64(10);
        // The PNG is a genuine one, written by Qt with its own length in front, so only the size
        // in its header can be refused.
        picture.varint(quint64(png.size()));
        picture.bytes(png);
        ByteWriter record;
        record.u8(5);
        record.varint(quint64(picture.size()));
        record.bytes(picture.data());
        return record.data();
    };
    QImage wide(9000, 1, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    ByteWriter widePicture = bodyStart();
    widePicture.varint(1);
    widePicture.bytes(pictureRecord(wide));
    QTest::newRow("hostile picture size") << documentWithBody(widePicture)
                                          << QStringLiteral("picture of 9000x1 is outside 1x1 to 8192x8192");

    ByteWriter missingRows = bodyStart();
    missingRows.varint(1);
    // The size is exactly the largest allowed and passes the bounds; reading then stops at the
    // first row because no run follows.
    missingRows.bytes(fillRecord(8192, 8192, {}));
    QTest::newRow("mask rows missing") << documentWithBody(missingRows) << QStringLiteral("truncated");

    ByteWriter longRun = bodyStart();
    longRun.varint(1);
    // The row is 16 pixels wide and the runs add up to 4 + 13 = 17, one too many. Writing such a
    // run without a check would spill over the end of the row.
    longRun.bytes(fillRecord(16, 2, { 4, 13 }));
    QTest::newRow("mask run out of its row") << documentWithBody(longRun) << QStringLiteral("mask run out of its row");

    // Full rows take three bytes each, a mask of 8 MiB 24 KiB: many of them would take more
    // memory than any painting needs.
    ByteWriter manyMasks = bodyStart();
    // One full mask unpacks to 8192 * 8192 / 8 = 8388608 bytes. The budget of 268435456 holds 32
    // of them, so 33 is the smallest number that goes over, and each mask taken alone is within
    // the bounds.
    const int maskCount = int(PaintingDocument::maxMaskBytes / (8192 * 8192 / 8)) + 1;
    manyMasks.varint(quint64(maskCount));
    const QByteArray fullMask = fillRecord(8192, 8192, { 0, 8192 });
    for (int mask = 0; mask < maskCount; ++mask)
        manyMasks.bytes(fullMask);
    QTest::newRow("masks over the budget") << documentWithBody(manyMasks) << QStringLiteral("masks exceed 268435456 bytes");

    ByteWriter forward = bodyStart();
    forward.varint(1);
    forward.u8(4);
    // The three bytes are the flag, a member count of 1 and the member index 0. The group is
    // itself drawable 0, so it names itself. Members must come earlier in the table, which rules
    // out cycles and lets a group be built in one pass.
    forward.varint(3);
    forward.u8(0);
    forward.varint(1);
    forward.varint(0);
    QTest::newRow("group holding itself") << documentWithBody(forward)
                                          << QStringLiteral("group member 0 is not stored before its group");

    ByteWriter index = bodyStart();
    index.varint(0);
    index.varint(1);
    // The table is empty, so no index at all would be valid for the one entry that the painting
    // lists.
    index.varint(5);
    QTest::newRow("drawable index out of range") << documentWithBody(index)
                                                 << QStringLiteral("drawable index 5 out of range");

    ByteWriter nested = bodyStart();
    nested.varint(0);
    nested.varint(0);
    nested.varint(1);
    // Each level is a grouped action with one member, two bytes long, so a short body describes
    // 10000 levels. A limit on the depth has to stop the reader before its recursion uses up the
    // stack.
    for (int depth = 0; depth < 10000; ++depth) {
        nested.u8(4);
        nested.varint(1);
    }
    nested.u8(3);
    nested.varint(0);
    QTest::newRow("actions nested deeply") << documentWithBody(nested) << QStringLiteral("actions nested too deeply");

    ByteWriter noPoints = bodyStart();
    noPoints.varint(1);
    noPoints.u8(2);
    // Ten bytes: one for the flag, eight for the width and one for the count of zero. The record
    // is complete, so the refusal is about the missing points and not about its length.
    noPoints.varint(10);
    noPoints.u8(0);
    noPoints.f64(4);
    noPoints.varint(0);
    QTest::newRow("stroke without points") << documentWithBody(noPoints) << QStringLiteral("stroke without points");

    ByteWriter farPoint = bodyStart();
    farPoint.varint(1);
    farPoint.u8(2);
    // Twenty-one bytes: one flag, eight for the width, one for the count, ten for the largest
    // signed number and one for the zero. The length must match, or the reason would be a
    // truncated record and not the point.
    farPoint.varint(21);
    farPoint.u8(0);
    farPoint.f64(4);
    farPoint.varint(1);
    farPoint.svarint(std::numeric_limits<qint64>::max());
    farPoint.svarint(0);
    QTest::newRow("point out of range") << documentWithBody(farPoint) << QStringLiteral("point out of range");

    ByteWriter trailing = bodyStart();
    // Four empty lists make up a complete, empty painting, so decoding reaches the end of the body
    // and finds one byte too many.
    for (int queue = 0; queue < 4; ++queue)
        trailing.varint(0);
    trailing.u8(9);
    QTest::newRow("bytes after the painting") << documentWithBody(trailing)
                                              << QStringLiteral("1 unexpected bytes after the painting");

    // A brush stroke record of one point at (1, 1), then what follows it.
    const auto brushRecord = [](quint8 kind, quint8 flags, const std::function<void(ByteWriter &)> &rest,
                                 double width = 4) {
        ByteWriter stroke;
        stroke.u8(0);
        stroke.u8(kind);
        stroke.u8(flags);
        stroke.u32(0xFF000000);
        stroke.f64(width);
        stroke.varint(1);
        // Points are stored in steps of 1/256, so 256 stands for 1.
        stroke.svarint(256);
        stroke.svarint(256);
        // The optional parts come after the points and are announced by the flags: 2 for the pen
        // dynamics and 4 for a region. A row that sets a flag writes as much of that part here as
        // its case needs.
        rest(stroke);
        ByteWriter record;
        record.u8(6);
        record.varint(quint64(stroke.size()));
        record.bytes(stroke.data());
        return record.data();
    };
    const auto withBrush = [](const QByteArray &record) {
        // Only the table is written and not the lists after it, as each of these records is
        // refused while the table is still being read.
        ByteWriter body = bodyStart();
        body.varint(1);
        body.bytes(record);
        return documentWithBody(body);
    };
    QTest::newRow("unknown brush kind") << withBrush(brushRecord(9, 0, [](ByteWriter &) {}))
                                        << QStringLiteral("unknown brush kind 9");
    QTest::newRow("unknown brush flags") << withBrush(brushRecord(1, 8, [](ByteWriter &) {}))
                                         << QStringLiteral("unknown brush flags 8");
    // Each segment of a stroke this wide would cover the whole canvas.
    QTest::newRow("hostile brush width") << withBrush(brushRecord(5, 0, [](ByteWriter &) {}, 1e6))
                                         << QStringLiteral("brush width 1000000.000000 out of range");
    // The flag announces dynamics, but a single byte follows, too little to describe the point.
    QTest::newRow("pen dynamics cut") << withBrush(brushRecord(2, 2, [](ByteWriter &out) { out.u8(128); }))
                                      << QStringLiteral("truncated");
    // A region reference of 0 means that the region follows in place, and any other number n means
    // region n - 1 stored earlier. Here 2 asks for region 1 although none has been stored.
    QTest::newRow("region not stored yet") << withBrush(brushRecord(3, 4, [](ByteWriter &out) { out.varint(2); }))
                                           << QStringLiteral("region 1 is not stored before its stroke");
    QTest::newRow("region without area") << withBrush(brushRecord(3, 4, [](ByteWriter &out) {
        out.varint(0);
        // The width is 0 and the height 10, so one empty side is enough for a refusal. No mask
        // follows, yet the reason is the area, so the rectangle has to be checked before the mask
        // is read.
        for (const double number : { 0.0, 0.0, 0.0, 10.0 })
            out.f64(number);
    })) << QStringLiteral("region without area");
    QTest::newRow("hostile region mask") << withBrush(brushRecord(3, 4, [](ByteWriter &out) {
        out.varint(0);
        for (int number = 0; number < 4; ++number)
            out.f64(10);
        out.varint(100000);
        out.varint(100000);
    })) << QStringLiteral("mask of 100000x100000 is outside 1x1 to 8192x8192");

    ByteWriter unknownAction = bodyStart();
    unknownAction.varint(0);
    unknownAction.varint(0);
    unknownAction.varint(1);
    unknownAction.u8(77);
    unknownAction.varint(0);
    QTest::newRow("unknown action kind") << documentWithBody(unknownAction) << QStringLiteral("unknown action kind 77");
}

void TestScribboDocument::damagedDocumentsAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        PaintingDocument::decode(bytes);
        // Reached only if decode returns. An exception of another type is not caught here and
        // fails the test too, so input of this kind must end in a DocumentError.
        QFAIL("decoded");
    } catch (const DocumentError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason);
    }
}

void TestScribboDocument::unstorableDrawablesAreRefused()
{
    PaintingState state { contentSize, DrawableList { std::make_shared<DummyObject>() }, {}, {} };
    // The macro checks the type of the exception but gives no access to it, so the call is
    // repeated below to compare the message.
    QVERIFY_THROWS_EXCEPTION(DocumentError, PaintingDocument::encode(state));
    try {
        PaintingDocument::encode(state);
    } catch (const DocumentError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("cannot store drawable kind object"));
    }
    const auto nowhere = std::make_shared<FreeStyleDrawable>(PointList { QPointF(std::nan(""), 0) }, 0xFF000000, 2.0);
    // Encoding refuses a number that is not finite, as decoding does, so a document that could not
    // be read back is not written in the first place.
    QVERIFY_THROWS_EXCEPTION(DocumentError, PaintingDocument::encode({ contentSize, DrawableList { nowhere }, {}, {} }));
    const FillGradient toNowhere { FillGradient::Shape::linear, QPointF(1, 1), QPointF(std::nan(""), 0), 0xFF000000, 0xFFFFFFFF };
    const auto gradient = std::make_shared<GradientFillDrawable>(discMask(QSize(8, 8)), QRectF(0, 0, 8, 8), toNowhere);
    QVERIFY_THROWS_EXCEPTION(DocumentError, PaintingDocument::encode({ contentSize, DrawableList { gradient }, {}, {} }));
    // An action can be checked by itself as well, with the same result as encoding a whole
    // document that holds the drawable.
    QVERIFY_THROWS_EXCEPTION(DocumentError, PaintingCodec::checkAction(std::make_shared<AddDrawablesAction>(DrawableList { gradient })));
}

void TestScribboDocument::restoreIsOneChange()
{
    auto original = newController();
    Session(*original).run(QStringLiteral("ddfeu"));
    const PaintingState state = PaintingDocument::decode(PaintingDocument::encode(PaintingDocument::stateOf(*original)));

    auto restored = PainterController::fromValue(drawingValue());
    const BackgroundDrawablePtr background = backgroundDrawable(QImage(4, 4, QImage::Format_ARGB32));
    restored->setBackground(background);
    // Created after the background has been set, so that change is not counted and the one signal
    // expected is the restore's own.
    QSignalSpy changes(restored.get(), &PainterController::valueChanged);
    QSignalSpy finished(restored.get(), &PainterController::actionFinished);
    PaintingDocument::restore(*restored, state);
    QCOMPARE(changes.count(), 1);
    // A restore is no user action. Were it reported as one, a listener such as a journal would
    // take it for a new step.
    QCOMPARE(finished.count(), 0);
    // The background is not part of the stored state, so a restore has to leave it in place.
    QCOMPARE(restored->value().background(), background);
    QCOMPARE(restored->contentSize(), contentSize);
    QVERIFY(restored->canUndo() && restored->canRedo());

    // A queue that breaks the performed states is refused before anything changes.
    std::deque<ActionPtr> undone { std::make_shared<AddDrawablesAction>(DrawableList()) };
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, restored->restoreHistory({}, undone, {}));
    QCOMPARE(restored->undoQueue().size(), state.undoQueue.size());
}

void TestScribboDocument::undoQueueKeepsTheNewestSteps()
{
    constexpr std::size_t bound = PainterController::maxUndoActions;
    auto controller = newController();
    QList<DrawablePtr> strokes;
    // Three steps more than the queue may hold, so those at index 0, 1 and 2 are dropped and the
    // front becomes the one at index 3.
    for (std::size_t step = 0; step < bound + 3; ++step) {
        strokes.append(std::make_shared<FreeStyleDrawable>(PointList { QPointF(step % 400, step % 500) }, 0xFF000000, 2.0));
        controller->addDrawables({ strokes.last() });
    }
    QCOMPARE(controller->undoQueue().size(), bound);
    const auto oldest = std::dynamic_pointer_cast<AddDrawablesAction>(controller->undoQueue().front());
    QVERIFY(oldest);
    QCOMPARE(oldest->drawables().at(0).get(), strokes.at(3).get());

    // Undoing all that is kept leaves the forgotten steps painted.
    while (controller->canUndo())
        controller->undo();
    // Dropping a step forgets only how to undo it. Its drawable stays in the painting, beneath all
    // that can still be undone.
    QCOMPARE(controller->value().drawables(), DrawableList(strokes.first(3)));
    QCOMPARE(controller->redoQueue().size(), bound);

    // A restored history longer than the bound keeps its newest steps too.
    auto restored = newController();
    std::deque<ActionPtr> undo;
    for (std::size_t step = 0; step < bound + 2; ++step) {
        const auto action = std::make_shared<AddDrawablesAction>(DrawableList());
        // restoreHistory accepts only performed actions in the undo queue. An empty addition can
        // be performed without changing the painting, so it fits the empty painting that is passed
        // below.
        action->perform(*restored);
        undo.push_back(action);
    }
    const ActionPtr newest = undo.back();
    // Two steps over the bound, so the first two are dropped and index 2 becomes the front.
    const ActionPtr oldestKept = undo.at(2);
    restored->restoreHistory({}, undo, {});
    QCOMPARE(restored->undoQueue().size(), bound);
    QCOMPARE(restored->undoQueue().front(), oldestKept);
    QCOMPARE(restored->undoQueue().back(), newest);
}

void TestScribboDocument::journalReplayMatchesTheLiveHistory_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    // One letter for each entry expected, as Recording writes them. A step that changes nothing
    // has no letter, so this text can be shorter than the steps.
    QTest::addColumn<QString>("kinds");
    QTest::newRow("strokes, erase and fill") << QString() << QStringLiteral("ddefd") << QStringLiteral("ppppp");
    QTest::newRow("gradient fills") << QStringLiteral("dG") << QStringLiteral("GdGueG") << QStringLiteral("pppUpp");
    QTest::newRow("undo and redo") << QString() << QStringLiteral("ddfuuurrud") << QStringLiteral("pppUUURRUp");
    // The journal starts on a painting with a step waiting to be redone, so the first entry redoes
    // something that only the base holds.
    QTest::newRow("on a stored painting") << QStringLiteral("ddfedu") << QStringLiteral("rudde") << QStringLiteral("RUppp");
    // After two undos the new stroke drops the steps that could be redone. The last undo and redo
    // then concern the new stroke, which replay gets right only if it clears the queue as well.
    QTest::newRow("new step clears redo") << QStringLiteral("dddd") << QStringLiteral("uudur") << QStringLiteral("UUpUR");
    QTest::newRow("grouping alone") << QStringLiteral("dd") << QStringLiteral("gdu") << QStringLiteral("ppU");
    // Neither x, R nor a amounts to one plain new step on top of the last recorded state, so these
    // three rows expect a snapshot in its place and ordinary entries again after it.
    QTest::newRow("stroke undone while drawn") << QStringLiteral("d") << QStringLiteral("dxdu") << QStringLiteral("pspU");
    QTest::newRow("stroke replaced") << QString() << QStringLiteral("ddRdu") << QStringLiteral("ppspU");
    QTest::newRow("drawable added again") << QStringLiteral("df") << QStringLiteral("dadu") << QStringLiteral("pspU");
    // The undo finds an empty queue and so does the redo after the stroke, so the stroke alone
    // gives an entry.
    QTest::newRow("undo with nothing to undo") << QString() << QStringLiteral("udr") << QStringLiteral("p");
}

void TestScribboDocument::journalReplayMatchesTheLiveHistory()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    QFETCH(QString, kinds);
    auto live = newController();
    Session session(*live);
    session.run(before);
    // Encoded before the journal is created and with no step in between, so the state the journal
    // starts from is the one the replay starts from.
    const QByteArray base = PaintingDocument::encode(PaintingDocument::stateOf(*live));

    PaintingJournal journal(*live);
    Recording recording(journal, *live);
    session.run(steps);
    // Checked before the replay: a journal that wrote only snapshots would replay correctly too,
    // but would store far more than each step needs.
    QCOMPARE(recording.kinds, kinds);

    auto replayed = PainterController::fromValue(drawingValue());
    PaintingDocument::restore(*replayed, PaintingDocument::decode(base));
    QSignalSpy finished(replayed.get(), &PainterController::actionFinished);
    const QList<QByteArray> entries = recording.encoded();
    const PaintingJournal::ReplayResult result = PaintingJournal::replay(*replayed, entries);
    QVERIFY2(result.complete(), qPrintable(result.error));
    QCOMPARE(result.applied, entries.size());
    // Replay must not report its steps as finished actions, or a journal attached to that
    // controller would record them a second time.
    QCOMPARE(finished.count(), 0);
    // compareHistories undoes and redoes the live controller as well, and the journal would go on
    // handing out entries for it.
    recording.stop();
    compareControllers(*replayed, *live);
    compareHistories(*replayed, *live);
}

void TestScribboDocument::journalStepsAtTheBoundStayPushes()
{
    constexpr std::size_t bound = PainterController::maxUndoActions;
    auto live = newController();
    // Fills the undo queue exactly to its bound, so each further step drops the oldest one and the
    // length no longer grows. A journal that recognised new steps by the length would miss them.
    for (std::size_t step = 0; step < bound; ++step) {
        const PointList point { QPointF(step % 400, step % 300) };
        live->addDrawables({ std::make_shared<FreeStyleDrawable>(point, 0xFF000000, 2.0) });
    }
    const QByteArray base = PaintingDocument::encode(PaintingDocument::stateOf(*live));

    PaintingJournal journal(*live);
    Recording recording(journal, *live);
    Session(*live).run(QStringLiteral("dfeud"));
    QCOMPARE(live->undoQueue().size(), bound);
    // The undo brings the queue one below the bound and the last stroke fills it again, so pushes
    // are seen on both sides of the limit.
    QCOMPARE(recording.kinds, QStringLiteral("pppUp"));

    auto replayed = PainterController::fromValue(drawingValue());
    PaintingDocument::restore(*replayed, PaintingDocument::decode(base));
    const PaintingJournal::ReplayResult result = PaintingJournal::replay(*replayed, recording.encoded());
    QVERIFY2(result.complete(), qPrintable(result.error));
    recording.stop();
    compareControllers(*replayed, *live);
    compareHistories(*replayed, *live, 5000);
}

void TestScribboDocument::journalCatchesUpAfterWhatItCannotStore()
{
    auto live = newController();
    Session session(*live);
    session.run(QStringLiteral("dd"));
    const QByteArray base = PaintingDocument::encode(PaintingDocument::stateOf(*live));
    PaintingJournal journal(*live);
    Recording recording(journal, *live);
    QSignalSpy failures(&journal, &PaintingJournal::entryFailed);

    // The object cannot be stored while the history holds it, undone or not; once a new step
    // drops it, a snapshot brings the journal back in step.
    session.run(QStringLiteral("ou"));
    // One failure for each step: after the undo the object is still held by the redo queue. No
    // entry is handed out for either.
    QCOMPARE(failures.count(), 2);
    QCOMPARE(failures.first().first().toString(), QStringLiteral("cannot store drawable kind object"));
    QCOMPARE(recording.kinds, QString());
    // The first stroke clears the redo queue and the object with it, so the whole state can be
    // stored again and goes out as a snapshot. The second is an ordinary push on top of that.
    session.run(QStringLiteral("dd"));
    QCOMPARE(recording.kinds, QStringLiteral("sp"));

    auto replayed = newController();
    PaintingDocument::restore(*replayed, PaintingDocument::decode(base));
    QVERIFY(PaintingJournal::replay(*replayed, recording.encoded()).complete());
    recording.stop();
    compareControllers(*replayed, *live);
    compareHistories(*replayed, *live);
}

void TestScribboDocument::tornLastEntryKeepsTheEarlierOnes()
{
    auto live = newController();
    // The journal starts on an empty painting with an empty history, so the replays below begin
    // with a new controller and need no base.
    PaintingJournal journal(*live);
    Recording recording(journal, *live);
    Session(*live).run(QStringLiteral("dfdeu"));
    const QList<QByteArray> recorded = recording.encoded();
    QCOMPARE(recorded.size(), 5);

    // Cuts off one byte, ten bytes and all but one byte, so the entry ends in different parts of
    // its frame. Each is to be reported as truncated, and the four entries before it stay applied.
    for (const qsizetype cut : { qsizetype(1), qsizetype(10), recorded.last().size() - 1 }) {
        QList<QByteArray> entries = recorded;
        entries.last().chop(cut);
        auto replayed = newController();
        const PaintingJournal::ReplayResult result = PaintingJournal::replay(*replayed, entries);
        QCOMPARE(result.applied, 4);
        // The message counts entries from 1, while the lists here count from 0: entry 5 is the
        // last, and paintings.at(3) is the painting after the fourth.
        QCOMPARE(result.error, QStringLiteral("entry 5: truncated"));
        QCOMPARE(describe(replayed->value().drawables()), recording.paintings.at(3));
    }

    // A damaged entry in the middle stops there too.
    QList<QByteArray> entries = recorded;
    // One flipped bit in the third entry. The two after it are intact but are not applied, as they
    // build on the state the third would have left.
    entries[2][16] = char(entries[2][16] ^ 0x40);
    auto replayed = newController();
    const PaintingJournal::ReplayResult result = PaintingJournal::replay(*replayed, entries);
    QCOMPARE(result.applied, 2);
    QCOMPARE(result.error, QStringLiteral("entry 3: checksum mismatch"));
    QCOMPARE(describe(replayed->value().drawables()), recording.paintings.at(1));

    // After a base is marked, the entries start from it.
    journal.markBase();
    const QByteArray base = PaintingDocument::encode(PaintingDocument::stateOf(*live));
    recording.stop();
    Recording afterBase(journal, *live);
    // The redo concerns a step recorded before the base. Its entry can only be replayed because
    // the base document itself carries the redo queue.
    Session(*live).run(QStringLiteral("r"));
    QCOMPARE(afterBase.kinds, QStringLiteral("R"));
    auto fromBase = newController();
    PaintingDocument::restore(*fromBase, PaintingDocument::decode(base));
    QVERIFY(PaintingJournal::replay(*fromBase, afterBase.encoded()).complete());
    compareControllers(*fromBase, *live);
}

void TestScribboDocument::journalFollowsTheCanvasInput()
{
    Canvas canvas;
    // Done before the base is encoded, as the content size is part of the document, and the
    // regions below are laid over the same size.
    canvas.controller->setContentSize(QSizeF(canvas.input()->size()));
    canvas.controller->setFillRegions(std::make_shared<LineArtRegions>(
            [] {
                QImage art(200, 250, QImage::Format_ARGB32_Premultiplied);
                art.fill(Qt::transparent);
                QPainter painter(&art);
                painter.setPen(QPen(Qt::black, 3));
                painter.drawRect(QRectF(20, 20, 100, 100));
                return art;
            }(),
            QRectF(QPointF(0, 0), canvas.controller->contentSize())));
    Canvas::settle();
    // Taken once the set-up is complete, so the journal sees nothing but the input that follows.
    const QByteArray base = PaintingDocument::encode(PaintingDocument::stateOf(*canvas.controller));
    PaintingJournal journal(*canvas.controller);
    Recording recording(journal, *canvas.controller);

    // Pointer moves grow the stroke without an entry; lifting the pointer finishes it.
    canvas.press(QPoint(30, 150));
    // Twelve moves, with y alternating between 160 and 170. The last is at (150, 170), where the
    // pointer is also released, and together they are expected to make a single entry.
    for (int x = 40; x <= 150; x += 10)
        canvas.move(QPoint(x, 160 + x % 20));
    QCOMPARE(recording.kinds, QString());
    canvas.release(QPoint(150, 170));
    QCOMPARE(recording.kinds, QStringLiteral("p"));

    // Changing the mode changes the controller's settings but not the painting, so it must not
    // give an entry: the final text has one letter for each stroke, erase, fill and undo.
    setFreeStyleMode(*canvas.controller, FreeStyleMode::erase);
    Canvas::settle();
    canvas.drag({ QPoint(60, 140), QPoint(90, 170), QPoint(120, 180) });
    setFreeStyleMode(*canvas.controller, FreeStyleMode::fill);
    Canvas::settle();
    canvas.press(canvas.shown(QPointF(70, 70)));
    canvas.release(canvas.shown(QPointF(70, 70)));
    canvas.controller->undo();
    QCOMPARE(recording.kinds, QStringLiteral("pppU"));

    auto replayed = PainterController::fromValue(drawingValue());
    PaintingDocument::restore(*replayed, PaintingDocument::decode(base));
    QVERIFY(PaintingJournal::replay(*replayed, recording.encoded()).complete());
    recording.stop();
    // Strokes drawn through the input do not have to lie on the stored grid by design of the test,
    // as Session's do, so equal text here also depends on the live points being ones the document
    // can hold exactly.
    compareControllers(*replayed, *canvas.controller);
    compareHistories(*replayed, *canvas.controller);
}

// The class uses Q_OBJECT inside a .cpp, so the code that moc generates for it has to be included
// below, after the class is defined. Without that include its meta-object would be missing when
// linking.
QTEST_MAIN(TestScribboDocument)
#include "tst_scribbo_document.moc"
