/*
 * Turns a painting's state or a single action into bytes and back. Writing takes two passes: a
 * TableWriter first collects the distinct drawables that the painting and its actions reach, then
 * the table is written, and lists and actions name drawables by their index in it. Reading
 * rebuilds the table first, so a drawable named twice comes back as one shared object. Both sides
 * must handle the same fields in the same order, since fields carry no names. Data outside the
 * limits ends in a DocumentError.
 */
#include "painting_codec.h"

#include "../actions/add_drawables_action.h"
#include "../actions/grouped_action.h"
#include "../actions/merge_drawables_action.h"
#include "../actions/replace_drawable_action.h"
#include "../drawables/background/background_drawable.h"
#include "../drawables/fill_drawable.h"
#include "../drawables/gradient_fill_drawable.h"
#include "../drawables/grouped_drawable.h"
#include "../drawables/image_drawable.h"
#include "../drawables/object_drawable.h"
#include "../drawables/path/brush_drawable.h"
#include "../drawables/path/erase_drawable.h"
#include "../drawables/path/free_style_drawable.h"
#include "byte_stream.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace scribbo {

namespace {

// The numbers are stored as they stand, so changing one would make existing data read as another
// kind. A new kind needs a case in kindOf, isKnownKind, check, writeDrawable and readDrawable.
enum class DrawableKind : quint8 { freeStyle = 1, erase = 2, fill = 3, group = 4, image = 5, brush = 6, gradientFill = 7 };
// How a gradient fill spreads, as stored.
enum class GradientShape : quint8 { linear = 1, radial = 2 };
// The first byte of an action record. For merge it is the whole record, since that action holds no
// data.
enum class ActionKind : quint8 { add = 1, replace = 2, merge = 3, group = 4 };

// A bit of the flags byte that opens each drawable record; readDrawable refuses a byte with other
// bits set.
constexpr quint8 hiddenFlag = 1;
// What a brush stroke holds besides its brush and points.
constexpr quint8 erasesFlag = 1;
// Set when a width and an opacity byte follow for each point.
constexpr quint8 dynamicsFlag = 2;
// The three brush bits together make 7, so readBrush refuses a flags byte of 8 or more.
constexpr quint8 clipFlag = 4;
// The controller never nests groups of actions; a deeper nesting is a hostile document, refused
// before it could exhaust the stack.
constexpr int maxActionDepth = 64;
constexpr double pointSteps = 256;
// Far beyond any painting, and far enough below the range of the integers that hold quantised
// points and their deltas that no sum of them overflows.
constexpr double maxCoordinate = double(qint64(1) << 40);
// This is maxCoordinate times pointSteps, 2^40 * 2^8, so a coordinate that quantised lets through
// is also accepted by nextCoordinate.
constexpr qint64 maxQuantised = qint64(1) << 48;
// The widest step between two points, from -2^48 to 2^48. A previous value plus such a delta stays
// below 2^50, well inside qint64.
constexpr qint64 maxDelta = qint64(1) << 49;

// Compares exact types instead of casting, so a class derived from a known one yields nullopt and
// is refused rather than stored without what it adds.
std::optional<DrawableKind> kindOf(const Drawable &drawable)
{
    const std::type_info &type = typeid(drawable);
    if (type == typeid(FreeStyleDrawable))
        return DrawableKind::freeStyle;
    if (type == typeid(EraseDrawable))
        return DrawableKind::erase;
    if (type == typeid(FillDrawable))
        return DrawableKind::fill;
    if (type == typeid(GroupedDrawable))
        return DrawableKind::group;
    if (type == typeid(ImageDrawable))
        return DrawableKind::image;
    if (type == typeid(BrushDrawable))
        return DrawableKind::brush;
    if (type == typeid(GradientFillDrawable))
        return DrawableKind::gradientFill;
    return std::nullopt;
}

// Must be asked before readDrawable's switch, which ends in Q_UNREACHABLE: a tag let through here
// without a case there would be undefined behaviour. Tags such as 0 or 8 give false.
bool isKnownKind(quint8 tag)
{
    switch (DrawableKind(tag)) {
    case DrawableKind::freeStyle:
    case DrawableKind::erase:
    case DrawableKind::fill:
    case DrawableKind::group:
    case DrawableKind::image:
    case DrawableKind::brush:
    case DrawableKind::gradientFill:
        return true;
    }
    return false;
}

[[noreturn]] void refuseDrawable(const Drawable &drawable)
{
    // The type's name is spelled as the implementation likes, so it serves only where neither cast
    // below finds a plainer word.
    std::string kind = typeid(drawable).name();
    if (dynamic_cast<const ObjectDrawable *>(&drawable))
        kind = "object";
    else if (dynamic_cast<const BackgroundDrawable *>(&drawable))
        kind = "background";
    throw DocumentError("cannot store drawable kind " + kind);
}

void checkNumber(double value)
{
    if (!std::isfinite(value))
        throw DocumentError("cannot store a number that is not finite");
}

void writeNumber(ByteWriter &out, double value)
{
    // Tested before anything is appended, so a refused number leaves no bytes of its own in the
    // output.
    checkNumber(value);
    out.f64(value);
}

double readNumber(ByteReader &in)
{
    const double value = in.f64();
    if (!std::isfinite(value))
        throw DocumentError("number that is not finite");
    return value;
}

// Gives a coordinate in steps of 1/256: 1.25 becomes 320, and -0.01 becomes -2.56, then -3.06,
// which the cast cuts to -3. A point read back is therefore off by about half a step at most.
qint64 quantised(double coordinate)
{
    // Written as a negation so that NaN, for which the comparison is false, is refused along with
    // infinities and values too far out.
    if (!(std::abs(coordinate) <= maxCoordinate))
        throw DocumentError("cannot store a point that far out");
    // Halves away from zero, as llround, without its call: this runs twice for every point.
    const double scaled = coordinate * pointSteps;
    return qint64(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// Stores each point as its distance from the one before, the first from (0, 0). Points (1, 2) and
// (1.5, 2) give the steps 256, 512 and then 128, 0. The second point takes three bytes: zigzag
// turns 128 into 256, which needs two, and 0 needs one.
void writePoints(ByteWriter &out, const PointList &points)
{
    const qsizetype count = points.size();
    out.varint(quint64(count));
    // Straight into the writer's room, a run of points at a time: points are most of what a
    // painting writes.
    constexpr qsizetype run = 16;
    qint64 x = 0;
    qint64 y = 0;
    for (qsizetype first = 0; first < count; first += run) {
        const qsizetype end = std::min(count, first + run);
        // Room for the worst case, since putVarint checks nothing: 16 points of two varints of ten
        // bytes make 320 bytes. Nothing else may write to out before commit, because growing the
        // writer would leave the pointer dangling.
        char *at = out.raw((end - first) * 2 * ByteWriter::maxVarintSize);
        for (qsizetype index = first; index < end; ++index) {
            const QPointF point = points.at(index);
            const qint64 nextX = quantised(point.x());
            const qint64 nextY = quantised(point.y());
            at = ByteWriter::putVarint(at, ByteWriter::zigzag(nextX - x));
            at = ByteWriter::putVarint(at, ByteWriter::zigzag(nextY - y));
            // The rounded values are carried on, not the exact ones. The reader sums the same
            // integers, so rounding errors do not add up along a stroke.
            x = nextX;
            y = nextY;
        }
        out.commit(at);
    }
}

qint64 nextCoordinate(ByteReader &in, qint64 previous)
{
    const qint64 delta = in.svarint();
    // The delta is bounded before it is added, so the sum cannot overflow whatever number was
    // stored.
    if (delta > maxDelta || delta < -maxDelta)
        throw DocumentError("point out of range");
    const qint64 next = previous + delta;
    if (next > maxQuantised || next < -maxQuantised)
        throw DocumentError("point out of range");
    return next;
}

PointList readPoints(ByteReader &in)
{
    // A point is two varints of a byte at least, so a count the remaining bytes could not hold is
    // refused before anything is reserved.
    const qsizetype count = in.count(2);
    if (count == 0)
        throw DocumentError("stroke without points");
    std::vector<QPointF> points;
    points.reserve(size_t(count));
    qint64 x = 0;
    qint64 y = 0;
    for (qsizetype index = 0; index < count; ++index) {
        // Both coordinates are running sums: x deltas of 256 and 128 give 256 and 384, which are 1
        // and 1.5 once divided.
        x = nextCoordinate(in, x);
        y = nextCoordinate(in, y);
        points.emplace_back(double(x) / pointSteps, double(y) / pointSteps);
    }
    return PointList(std::move(points));
}

// Its bounds are those of readMask and readImage, so a mask or picture that passes is not refused
// for its sides when it is read back. An empty image fails the lower bound.
void checkMaskSize(QSize size)
{
    if (size.width() < 1 || size.height() < 1 || size.width() > PaintingDocument::maxMaskSide
        || size.height() > PaintingDocument::maxMaskSide)
        throw DocumentError("cannot store a mask of " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

// A mask is stored row by row as run lengths (varints) of clear and set pixels in turn, starting
// with a clear run, which is empty only when the row starts set. Regions are mostly long runs, so
// this takes a few bytes a row where the bits would take an eighth of the width, and reading it
// back writes each mask's memory once.
void writeMask(ByteWriter &out, const QImage &mask)
{
    const int width = mask.width();
    const int height = mask.height();
    checkMaskSize(mask.size());
    out.varint(quint64(width));
    out.varint(quint64(height));
    for (int y = 0; y < height; ++y) {
        const uchar *line = mask.constScanLine(y);
        // Each row starts over with a clear run. Ten pixels with 3 to 5 set become 3, 3, 4, and
        // eight set pixels become 0, 8.
        bool set = false;
        int runStart = 0;
        int x = 0;
        while (x < width) {
            // Whole bytes that go on with the run, without looking at their bits.
            if (!(x & 7) && x + 8 <= width && line[x >> 3] == (set ? 0xFF : 0x00)) {
                // Skipping needs a byte that lies wholly inside the row; the bits behind the width
                // are padding and must not be taken for pixels.
                x += 8;
                continue;
            }
            // The run ends before x once the pixel there differs. The lowest bit of a byte is its
            // leftmost pixel, as in a MonoLSB line.
            if (bool((line[x >> 3] >> (x & 7)) & 1) != set) {
                out.varint(quint64(x - runStart));
                runStart = x;
                set = !set;
            }
            ++x;
        }
        // The last run reaches the row's end, so a row's runs add up to width. That sum is the
        // reader's only sign of where the next row begins.
        out.varint(quint64(width - runStart));
    }
}

// Writes pixels from to before to of a MonoLSB scan line, set or clear, when the line is written
// left to right: the byte holding from is already written unless from starts it. Each byte of the
// mask is so written once.
void writeRun(uchar *line, int from, int to, bool set)
{
    // For a set run from 3 to 13 the head ors 0xF8 into byte 0, no whole byte is left for memset,
    // and the tail writes 0x1F to byte 1.
    int x = from;
    if (x & 7) {
        const int end = std::min(to, (x | 7) + 1);
        // A clear run has nothing to do here: the run that wrote this byte before left zeros above
        // its own pixels.
        if (set)
            line[x >> 3] |= uchar(((1u << (end - x)) - 1) << (x & 7));
        x = end;
    }
    // For a run that ends inside its first byte, such as 3 to 5, this lies before x and both
    // remaining steps are skipped.
    const int wholeEnd = to & ~7;
    if (x < wholeEnd) {
        std::memset(line + (x >> 3), set ? 0xFF : 0, size_t((wholeEnd - x) >> 3));
        x = wholeEnd;
    }
    // Assigned rather than ored, because a new QImage's memory is not initialised. The pixels from
    // to onwards become zero, which the head of the next run builds on.
    if (x < to)
        line[x >> 3] = set ? uchar((1u << (to - x)) - 1) : 0;
}

// Masks a reader still lets through, in bytes: runs take far fewer bytes than the mask they
// describe, so without a budget a small hostile document could ask for a great many large masks.
class MaskBudget
{
public:
    // Callers bound the sides before they spend, so the amount fits. It must be spent before the
    // memory is asked for, or the limit would come too late.
    void spend(qint64 bytes)
    {
        m_left -= bytes;
        if (m_left < 0)
            throw DocumentError("masks exceed " + std::to_string(PaintingDocument::maxMaskBytes) + " bytes");
    }

private:
    // Each TableReader has one such budget, which its fill masks, stroke regions and pictures
    // share.
    qint64 m_left = PaintingDocument::maxMaskBytes;
};

QImage readMask(ByteReader &in, MaskBudget &budget)
{
    const quint64 width = in.varint();
    const quint64 height = in.varint();
    const quint64 side = quint64(PaintingDocument::maxMaskSide);
    // The sides are compared as unsigned 64-bit numbers, so the casts to int further down cannot
    // cut off a large value.
    if (width < 1 || height < 1 || width > side || height > side)
        throw DocumentError("mask of " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1x1 to "
                            + std::to_string(side) + "x" + std::to_string(side));
    // A row takes a byte at least.
    if (height > quint64(in.remaining()))
        throw DocumentError("truncated");
    // A mask of 10x20 costs (10 + 7) / 8 = 2 bytes a row and 40 in all. The padding of the scan
    // lines is not counted.
    budget.spend(qint64((width + 7) / 8 * height));
    QImage mask(int(width), int(height), QImage::Format_MonoLSB);
    if (mask.isNull())
        throw DocumentError("no memory for a mask of " + std::to_string(width) + "x" + std::to_string(height));
    const qsizetype rowBytes = qsizetype(width + 7) / 8;
    for (int y = 0; y < int(height); ++y) {
        uchar *line = mask.scanLine(y);
        quint64 x = 0;
        bool set = false;
        while (x < width) {
            const quint64 run = in.varint();
            // Compared with what is left of the row, because x + run could wrap around for a huge
            // run.
            if (run > width - x)
                throw DocumentError("mask run out of its row");
            // Only a row's first, clear run may be empty. Further empty runs would not move x on,
            // so the loop would no longer be bounded by the width.
            if (run == 0 && (x > 0 || set))
                throw DocumentError("empty mask run");
            writeRun(line, int(x), int(x + run), set);
            x += run;
            set = !set;
        }
        // The scan line's padding too, so that a decoded mask is the same bytes every time.
        std::memset(line + rowBytes, 0, size_t(mask.bytesPerLine() - rowBytes));
    }
    return mask;
}

// A picture laid into the painting, as PNG: lossless, and far smaller than its pixels. A picture
// that came as PNG keeps those bytes, so it is encoded once at most.
void writeImage(ByteWriter &out, const ImageDrawable &picture)
{
    QByteArray png = picture.png();
    if (png.isEmpty()) {
        // The buffer writes into png itself, so kept and newly encoded bytes are stored by the
        // same lines below.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QImage &image = picture.image();
        if (!image.save(&buffer, "PNG"))
            throw DocumentError("cannot store a picture of " + std::to_string(image.width()) + "x" + std::to_string(image.height()));
    }
    out.varint(quint64(png.size()));
    out.bytes(png);
}

// The picture's size is read from its header and held to the masks' bounds and budget before a
// pixel is decoded. The picture comes with its PNG bytes, to be written again as they are.
std::pair<QImage, QByteArray> readImage(ByteReader &in, MaskBudget &budget)
{
    const quint64 length = in.varint();
    // Compared while still unsigned; the cast to qsizetype is sound only once the length is known
    // to fit the bytes left.
    if (length > quint64(in.remaining()))
        throw DocumentError("truncated");
    const char *data = in.bytes(qsizetype(length));
    // QByteArray copies the bytes here, since the returned array may outlive the span that in
    // reads from.
    QByteArray png(data, qsizetype(length));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // A header that cannot be read gives an invalid size of -1x-1, which the lower bound refuses.
    const QSize size = reader.size();
    const int side = PaintingDocument::maxMaskSide;
    if (size.width() < 1 || size.height() < 1 || size.width() > side || size.height() > side)
        throw DocumentError("picture of " + std::to_string(size.width()) + "x" + std::to_string(size.height())
                            + " is outside 1x1 to " + std::to_string(side) + "x" + std::to_string(side));
    // Four bytes are charged for each pixel whatever the picture's real depth, so 1000x1000 spends
    // 4000000. Widening the first factor keeps the product in 64 bits.
    budget.spend(qint64(size.width()) * size.height() * 4);
    const QImage image = reader.read();
    // A picture of another size than its header gave would not match what was charged, so it is
    // refused like one that failed to decode.
    if (image.isNull() || image.size() != size)
        throw DocumentError("damaged picture");
    return { image, png };
}

// Every distinct drawable of a painting once, members of a group before the group.
class TableWriter
{
public:
    void collect(const DrawablePtr &root);
    void collect(const DrawableList &drawables)
    {
        for (const DrawablePtr &drawable : drawables)
            collect(drawable);
    }
    // Adds the drawables an action refers to, those of nested actions included. Collecting has to
    // be finished before write, since the records and the indices follow from the final order.
    void collect(const ControllerActionBase &action, int depth);

    // The drawable must have been collected. For any other pointer the result is either one past
    // the last entry or 0, the index of a different drawable.
    quint64 indexOf(const Drawable *drawable) const;
    // Throws what write would throw, without writing.
    void check() const;
    void write(ByteWriter &out) const;
    void writeIndices(ByteWriter &out, const DrawableList &drawables) const;

private:
    void writeDrawable(ByteWriter &out, const Drawable &drawable, DrawableKind kind) const;
    void writeBrush(ByteWriter &out, const BrushDrawable &stroke) const;

    bool contains(const Drawable *drawable) const;
    void append(DrawablePtr drawable);

    // A journal entry's table holds a drawable or two: they are found by looking through them,
    // and only a larger table builds a hash.
    static constexpr std::size_t hashedFrom = 16;
    // Empty while the table has fewer than hashedFrom entries. The keys are bare pointers, kept
    // valid by the owning pointers in m_order.
    QHash<const Drawable *, quint32> m_index;
    // A drawable's position here is its index in the stored table, so entries are only ever added
    // at the end.
    std::vector<DrawablePtr> m_order;
    // The regions written so far, by their place in the writing order: strokes kept to one
    // region store its mask once.
    mutable QHash<const RegionMask *, quint32> m_clips;
};

bool TableWriter::contains(const Drawable *drawable) const
{
    // The threshold has to agree with append, which fills the hash from the sixteenth entry on.
    if (m_order.size() >= hashedFrom)
        return m_index.contains(drawable);
    return std::any_of(m_order.cbegin(), m_order.cend(),
                       [drawable](const DrawablePtr &stored) { return stored.get() == drawable; });
}

quint64 TableWriter::indexOf(const Drawable *drawable) const
{
    if (m_order.size() >= hashedFrom)
        return m_index.value(drawable);
    const auto found = std::find_if(m_order.cbegin(), m_order.cend(),
                                    [drawable](const DrawablePtr &stored) { return stored.get() == drawable; });
    return quint64(found - m_order.cbegin());
}

void TableWriter::append(DrawablePtr drawable)
{
    // The sixteenth entry brings the change to the hash: the fifteen before it are entered now,
    // and later ones as they come.
    if (m_order.size() + 1 == hashedFrom) {
        m_index.reserve(qsizetype(hashedFrom) * 2);
        for (std::size_t index = 0; index < m_order.size(); ++index)
            m_index.insert(m_order[index].get(), quint32(index));
    }
    if (m_order.size() + 1 >= hashedFrom)
        m_index.insert(drawable.get(), quint32(m_order.size()));
    // Comes last, because until here m_order.size() is the new entry's index and drawable is still
    // needed as the key.
    m_order.push_back(std::move(drawable));
}

// A group G of A and B is stored as A, B, G with the indices 0, 1 and 2. Calling this again for a
// drawable already in the table changes nothing, so callers need not look for duplicates.
void TableWriter::collect(const DrawablePtr &root)
{
    if (!root)
        throw DocumentError("cannot store a null drawable");
    if (contains(root.get()))
        return;
    // Depth first without recursion: every erasing stroke nests the painting before it one group
    // deeper, so groups nest as deep as there were erasing strokes.
    struct Frame
    {
        // Held by the frame until append takes it over.
        DrawablePtr drawable;
        const GroupedDrawable *group;
        // The member to visit next, so that a frame goes on where it stopped once the member above
        // it is done.
        qsizetype next;
    };
    const auto frameOf = [](DrawablePtr drawable) {
        // Found before drawable is moved into the frame. The bare pointer stays valid, because the
        // frame then owns the same object.
        const auto group = typeid(*drawable) == typeid(GroupedDrawable)
                ? static_cast<const GroupedDrawable *>(drawable.get())
                : nullptr;
        return Frame { std::move(drawable), group, 0 };
    };
    std::vector<Frame> stack;
    stack.push_back(frameOf(root));
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.group && top.next < top.group->drawables().size()) {
            // next is advanced before the push, because push_back may move the stack's memory and
            // leave top dangling. The loop then fetches top anew.
            DrawablePtr member = top.group->drawables().at(top.next++);
            if (!contains(member.get()))
                stack.push_back(frameOf(std::move(member)));
            continue;
        }
        // A group gets here only after its members have been stored, which is the order
        // readDrawable insists on.
        append(std::move(top.drawable));
        stack.pop_back();
    }
}

void TableWriter::collect(const ControllerActionBase &action, int depth)
{
    // The limit is the one readActionRecord applies, so a nesting that could not be read back is
    // not written. An action standing directly in a queue has depth 0.
    if (depth > maxActionDepth)
        throw DocumentError("actions nested too deeply");
    const std::type_info &type = typeid(action);
    if (type == typeid(AddDrawablesAction)) {
        collect(static_cast<const AddDrawablesAction &>(action).drawables());
    } else if (type == typeid(ReplaceDrawableAction)) {
        const auto &replacement = static_cast<const ReplaceDrawableAction &>(action);
        // Both drawables are needed, as undo puts the old one back even when the painting no
        // longer holds it.
        collect(replacement.oldDrawable());
        collect(replacement.newDrawable());
    } else if (type == typeid(GroupedAction)) {
        for (const ActionPtr &member : static_cast<const GroupedAction &>(action).actions()) {
            if (!member)
                throw DocumentError("cannot store a null action");
            collect(*member, depth + 1);
        }
    } else if (type != typeid(MergeDrawablesAction)) {
        // A merge action skips this branch, as it refers to no drawable. Other types end here,
        // which is why writeActionRecord may take what is left for a group.
        throw DocumentError(std::string("cannot store action kind ") + type.name());
    }
}

void TableWriter::check() const
{
    for (const DrawablePtr &drawable : m_order) {
        const std::optional<DrawableKind> kind = kindOf(*drawable);
        if (!kind)
            refuseDrawable(*drawable);
        // The cases repeat tests that writeDrawable and its helpers make on the way. A field added
        // there that can be refused needs its test here too.
        switch (*kind) {
        case DrawableKind::brush:
            // The region is tested first; falling through then tests the width and points, which a
            // brush stroke has in common with the other paths.
            if (const RegionMaskPtr &clip = static_cast<const BrushDrawable &>(*drawable).clip()) {
                const QRectF rect = clip->rect();
                for (const double number : { rect.x(), rect.y(), rect.width(), rect.height() })
                    checkNumber(number);
                checkMaskSize(clip->mask().size());
            }
            Q_FALLTHROUGH();
        case DrawableKind::freeStyle:
        case DrawableKind::erase: {
            const auto &stroke = static_cast<const PathDrawable &>(*drawable);
            checkNumber(stroke.strokeWidth());
            for (qsizetype index = 0; index < stroke.points().size(); ++index) {
                const QPointF point = stroke.points().at(index);
                // Called only for what it throws; the result is dropped.
                quantised(point.x());
                quantised(point.y());
            }
            break;
        }
        case DrawableKind::fill: {
            // A fill's runs cannot fail once its numbers and its mask's size pass.
            const auto &fill = static_cast<const FillDrawable &>(*drawable);
            const QRectF rect = fill.rect();
            for (const double number : { rect.x(), rect.y(), rect.width(), rect.height() })
                checkNumber(number);
            checkMaskSize(fill.mask().size());
            break;
        }
        case DrawableKind::image: {
            const auto &picture = static_cast<const ImageDrawable &>(*drawable);
            const QRectF rect = picture.rect();
            for (const double number : { rect.x(), rect.y(), rect.width(), rect.height() })
                checkNumber(number);
            checkMaskSize(picture.image().size());
            break;
        }
        case DrawableKind::gradientFill: {
            const auto &fill = static_cast<const GradientFillDrawable &>(*drawable);
            const QRectF rect = fill.rect();
            const FillGradient &gradient = fill.gradient();
            for (const double number : { gradient.start.x(), gradient.start.y(), gradient.end.x(), gradient.end.y(),
                                         rect.x(), rect.y(), rect.width(), rect.height() })
                checkNumber(number);
            checkMaskSize(fill.mask().size());
            break;
        }
        // The members have entries of their own in m_order and are tested there.
        case DrawableKind::group:
            break;
        }
    }
}

void TableWriter::write(ByteWriter &out) const
{
    // Places are given out anew for each write. Those of an earlier call would refer to masks that
    // this output does not hold.
    m_clips.clear();
    out.varint(quint64(m_order.size()));
    for (const DrawablePtr &drawable : m_order) {
        const std::optional<DrawableKind> kind = kindOf(*drawable);
        if (!kind)
            refuseDrawable(*drawable);
        out.u8(quint8(*kind));
        // The length lets the reader cut the record out as a span of its own and notice when bytes
        // are missing or left over.
        out.lengthPrefixed([&] { writeDrawable(out, *drawable, *kind); });
    }
}

void TableWriter::writeIndices(ByteWriter &out, const DrawableList &drawables) const
{
    // Order and repetition are kept: a list naming the entries 0, 2 and 2 is stored as 3, 0, 2, 2.
    out.varint(quint64(drawables.size()));
    for (qsizetype index = 0; index < drawables.size(); ++index)
        out.varint(indexOf(drawables.rawAt(index)));
}

void TableWriter::writeDrawable(ByteWriter &out, const Drawable &drawable, DrawableKind kind) const
{
    // Stands first in the record of every kind, since readDrawable takes it before it turns to the
    // kind's own fields.
    out.u8(drawable.hidden() ? hiddenFlag : 0);
    switch (kind) {
    case DrawableKind::freeStyle: {
        const auto &stroke = static_cast<const FreeStyleDrawable &>(drawable);
        out.u32(stroke.color());
        writeNumber(out, stroke.strokeWidth());
        writePoints(out, stroke.points());
        return;
    }
    case DrawableKind::erase: {
        const auto &stroke = static_cast<const EraseDrawable &>(drawable);
        writeNumber(out, stroke.strokeWidth());
        writePoints(out, stroke.points());
        return;
    }
    case DrawableKind::fill: {
        const auto &fill = static_cast<const FillDrawable &>(drawable);
        out.u32(fill.color());
        const QRectF rect = fill.rect();
        for (const double number : { rect.x(), rect.y(), rect.width(), rect.height() })
            writeNumber(out, number);
        writeMask(out, fill.mask());
        return;
    }
    case DrawableKind::image: {
        const auto &picture = static_cast<const ImageDrawable &>(drawable);
        const QRectF rect = picture.rect();
        for (const double number : { rect.x(), rect.y(), rect.width(), rect.height() })
            writeNumber(out, number);
        writeImage(out, picture);
        return;
    }
    case DrawableKind::gradientFill: {
        const auto &fill = static_cast<const GradientFillDrawable &>(drawable);
        const FillGradient &gradient = fill.gradient();
        // Translated to the stored tags, so FillGradient::Shape may be reordered without changing
        // the format.
        out.u8(quint8(gradient.shape == FillGradient::Shape::radial ? GradientShape::radial : GradientShape::linear));
        out.u32(gradient.startColor);
        out.u32(gradient.endColor);
        const QRectF rect = fill.rect();
        // The gradient's two points come before the rectangle, the order in which readDrawable
        // fills its eight numbers.
        for (const double number : { gradient.start.x(), gradient.start.y(), gradient.end.x(), gradient.end.y(),
                                     rect.x(), rect.y(), rect.width(), rect.height() })
            writeNumber(out, number);
        writeMask(out, fill.mask());
        return;
    }
    case DrawableKind::group:
        // Only indices are written; the members' own records stand earlier in the table.
        writeIndices(out, static_cast<const GroupedDrawable &>(drawable).drawables());
        return;
    case DrawableKind::brush:
        writeBrush(out, static_cast<const BrushDrawable &>(drawable));
        return;
    }
}

// The brush, the points, a width and an opacity byte per point when a pen shaped the stroke, and
// the region it keeps to: 0 and the mask for a region not written yet, else its place plus one.
void TableWriter::writeBrush(ByteWriter &out, const BrushDrawable &stroke) const
{
    const BrushDrawable::Brush &brush = stroke.brush();
    // Stored by its own value, unlike the gradient's shape, so the numbers of the brush kinds are
    // part of the format.
    out.u8(quint8(brush.kind));
    // An erasing stroke with a region but no dynamics gives 1 | 0 | 4 = 5.
    out.u8((brush.erases ? erasesFlag : 0) | (stroke.dynamics().isEmpty() ? 0 : dynamicsFlag)
           | (stroke.clip() ? clipFlag : 0));
    out.u32(brush.color);
    writeNumber(out, brush.width);
    writePoints(out, stroke.points());
    if (!stroke.dynamics().isEmpty()) {
        // No count is stored, because the reader takes it from the points. The dynamics must
        // therefore have an entry for each point.
        for (qsizetype index = 0; index < stroke.points().size(); ++index) {
            const StrokeDynamics::Point held = stroke.dynamics().at(index);
            out.u8(held.width);
            out.u8(held.opacity);
        }
    }
    if (const RegionMaskPtr &clip = stroke.clip()) {
        // Regions are told apart by pointer, so two equal ones held in different objects are both
        // written in full.
        const auto known = m_clips.constFind(clip.get());
        if (known != m_clips.cend()) {
            out.varint(quint64(*known) + 1);
            return;
        }
        // The size before the insertion is the region's place. The first gets 0 and is later
        // referred to as 1, which keeps 0 free to announce a mask.
        m_clips.insert(clip.get(), quint32(m_clips.size()));
        out.varint(0);
        const QRectF rect = clip->rect();
        for (const double number : { rect.x(), rect.y(), rect.width(), rect.height() })
            writeNumber(out, number);
        writeMask(out, clip->mask());
    }
}

void writeActionRecord(ByteWriter &out, const TableWriter &table, const ControllerActionBase &action)
{
    const std::type_info &type = typeid(action);
    if (type == typeid(AddDrawablesAction)) {
        out.u8(quint8(ActionKind::add));
        table.writeIndices(out, static_cast<const AddDrawablesAction &>(action).drawables());
    } else if (type == typeid(ReplaceDrawableAction)) {
        const auto &replacement = static_cast<const ReplaceDrawableAction &>(action);
        out.u8(quint8(ActionKind::replace));
        out.varint(table.indexOf(replacement.oldDrawable().get()));
        out.varint(table.indexOf(replacement.newDrawable().get()));
    } else if (type == typeid(MergeDrawablesAction)) {
        out.u8(quint8(ActionKind::merge));
    } else {
        // The cast is not tested: collect has already refused other types, so an action must have
        // been collected into table before it comes here.
        const QList<ActionPtr> &members = static_cast<const GroupedAction &>(action).actions();
        out.u8(quint8(ActionKind::group));
        out.varint(quint64(members.size()));
        for (const ActionPtr &member : members)
            writeActionRecord(out, table, *member);
    }
}

// read must run before at and readList, which look into what it has built. A reader serves one
// table, because region places and the mask budget carry on from record to record.
class TableReader
{
public:
    void read(ByteReader &in);

    const DrawablePtr &at(quint64 index) const
    {
        // Guards the indices of lists and of replacements alike. With three entries, 2 is the last
        // index accepted.
        if (index >= m_items.size())
            throw DocumentError("drawable index " + std::to_string(index) + " out of range");
        return m_items[size_t(index)];
    }
    DrawableList readList(ByteReader &in) const;

private:
    DrawablePtr readDrawable(quint8 kind, ByteReader &in);
    DrawablePtr readBrush(ByteReader &in, bool hidden);
    RegionMaskPtr readClip(ByteReader &in);

    std::vector<DrawablePtr> m_items;
    // Regions in the order they were first met, which matches the places that writeBrush gave out.
    std::vector<RegionMaskPtr> m_clips;
    MaskBudget m_maskBudget;
};

void TableReader::read(ByteReader &in)
{
    // A tag and a length at least.
    const qsizetype count = in.count(2);
    m_items.reserve(size_t(count));
    for (qsizetype index = 0; index < count; ++index) {
        const quint8 kind = in.u8();
        const quint64 length = in.varint();
        if (length > quint64(in.remaining()))
            throw DocumentError("truncated");
        // The fields are read from record, not from in, so a damaged record cannot run on into the
        // next one.
        ByteReader record = in.sub(qsizetype(length));
        // Added only once it is read, so inside readDrawable m_items.size() is the index of the
        // record at hand and a group cannot name itself.
        m_items.push_back(readDrawable(kind, record));
        record.expectEnd("drawable record");
    }
}

DrawableList TableReader::readList(ByteReader &in) const
{
    const qsizetype count = in.count(1);
    // Most lists are a stroke's addition: one drawable, which a list holds without storage.
    if (count == 1)
        return DrawableList().appended(at(in.varint()));
    QList<DrawablePtr> drawables;
    drawables.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        drawables.append(at(in.varint()));
    return DrawableList(drawables);
}

DrawablePtr TableReader::readDrawable(quint8 kind, ByteReader &in)
{
    if (!isKnownKind(kind))
        throw DocumentError("unknown drawable kind " + std::to_string(kind));
    const quint8 flags = in.u8();
    // An unknown bit is refused rather than ignored, since what it stands for would be lost
    // without notice.
    if (flags & ~hiddenFlag)
        throw DocumentError("unknown drawable flags " + std::to_string(flags));
    const bool hidden = flags & hiddenFlag;
    switch (DrawableKind(kind)) {
    case DrawableKind::freeStyle: {
        const QRgb color = in.u32();
        // Read into a local first, because the order in which a call's arguments are evaluated is
        // not fixed while the order of the bytes is.
        const double width = readNumber(in);
        return std::make_shared<FreeStyleDrawable>(readPoints(in), color, width, hidden);
    }
    case DrawableKind::erase: {
        const double width = readNumber(in);
        return std::make_shared<EraseDrawable>(readPoints(in), width, hidden);
    }
    case DrawableKind::fill: {
        const QRgb color = in.u32();
        double numbers[4];
        for (double &number : numbers)
            number = readNumber(in);
        const QRectF rect(numbers[0], numbers[1], numbers[2], numbers[3]);
        return std::make_shared<FillDrawable>(readMask(in, m_maskBudget), rect, color, hidden);
    }
    case DrawableKind::image: {
        double numbers[4];
        for (double &number : numbers)
            number = readNumber(in);
        const QRectF rect(numbers[0], numbers[1], numbers[2], numbers[3]);
        auto [image, png] = readImage(in, m_maskBudget);
        return std::make_shared<ImageDrawable>(image, rect, std::move(png), hidden);
    }
    case DrawableKind::gradientFill: {
        FillGradient gradient;
        const quint8 shape = in.u8();
        if (shape == quint8(GradientShape::linear))
            gradient.shape = FillGradient::Shape::linear;
        else if (shape == quint8(GradientShape::radial))
            gradient.shape = FillGradient::Shape::radial;
        else
            throw DocumentError("unknown gradient shape " + std::to_string(shape));
        gradient.startColor = in.u32();
        gradient.endColor = in.u32();
        double numbers[8];
        for (double &number : numbers)
            number = readNumber(in);
        gradient.start = QPointF(numbers[0], numbers[1]);
        gradient.end = QPointF(numbers[2], numbers[3]);
        const QRectF rect(numbers[4], numbers[5], numbers[6], numbers[7]);
        return std::make_shared<GradientFillDrawable>(readMask(in, m_maskBudget), rect, gradient, hidden);
    }
    case DrawableKind::group: {
        const qsizetype count = in.count(1);
        QList<DrawablePtr> members;
        members.reserve(count);
        for (qsizetype index = 0; index < count; ++index) {
            const quint64 member = in.varint();
            // Members stand before their group, which keeps groups free of cycles.
            if (member >= m_items.size())
                throw DocumentError("group member " + std::to_string(member) + " is not stored before its group");
            members.append(m_items[size_t(member)]);
        }
        return std::make_shared<GroupedDrawable>(DrawableList(members), hidden);
    }
    case DrawableKind::brush:
        return readBrush(in, hidden);
    }
    Q_UNREACHABLE();
}

DrawablePtr TableReader::readBrush(ByteReader &in, bool hidden)
{
    const quint8 kindValue = in.u8();
    const std::optional<BrushKind> kind = brushKindOf(kindValue);
    if (!kind)
        throw DocumentError("unknown brush kind " + std::to_string(kindValue));
    const quint8 flags = in.u8();
    if (flags & ~(erasesFlag | dynamicsFlag | clipFlag))
        throw DocumentError("unknown brush flags " + std::to_string(flags));
    BrushDrawable::Brush brush;
    brush.kind = *kind;
    brush.erases = flags & erasesFlag;
    brush.color = in.u32();
    brush.width = readNumber(in);
    // Zero, negative and too large widths are all refused here; readNumber has already dealt with
    // NaN and infinities.
    if (!(brush.width > 0 && brush.width <= BrushDrawable::maxWidth))
        throw DocumentError("brush width " + std::to_string(brush.width) + " out of range");
    PointList points = readPoints(in);
    StrokeDynamics dynamics;
    if (flags & dynamicsFlag) {
        // Two bytes are needed for each point, so five bytes left serve two points. Tested before
        // held is reserved.
        if (points.size() > in.remaining() / 2)
            throw DocumentError("truncated");
        std::vector<StrokeDynamics::Point> held;
        held.reserve(size_t(points.size()));
        for (qsizetype index = 0; index < points.size(); ++index) {
            const quint8 width = in.u8();
            held.push_back({ width, in.u8() });
        }
        dynamics = StrokeDynamics(std::move(held));
    }
    // Without its flag the clip stays null, just as dynamics stays empty without the other one.
    RegionMaskPtr clip = flags & clipFlag ? readClip(in) : nullptr;
    return std::make_shared<BrushDrawable>(std::move(points), brush, std::move(dynamics), std::move(clip), hidden);
}

RegionMaskPtr TableReader::readClip(ByteReader &in)
{
    // 0 announces a region stored right here, while 3 names the third region read so far,
    // m_clips[2].
    const quint64 reference = in.varint();
    if (reference > 0) {
        if (reference > m_clips.size())
            throw DocumentError("region " + std::to_string(reference - 1) + " is not stored before its stroke");
        return m_clips[size_t(reference - 1)];
    }
    double numbers[4];
    for (double &number : numbers)
        number = readNumber(in);
    if (!(numbers[2] > 0 && numbers[3] > 0))
        throw DocumentError("region without area");
    const QRectF rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    // Later strokes share this very object. That also lets writeBrush recognise it by pointer when
    // the painting is stored again.
    m_clips.push_back(std::make_shared<const RegionMask>(readMask(in, m_maskBudget), rect));
    return m_clips.back();
}

ActionPtr readActionRecord(ByteReader &in, const TableReader &table, int depth)
{
    // Each level of grouping is one level of recursion, so this bounds the stack whatever the
    // input says.
    if (depth > maxActionDepth)
        throw DocumentError("actions nested too deeply");
    const quint8 kind = in.u8();
    // The enum has a fixed underlying type, so an unknown byte is still a valid value; it matches
    // no case and reaches the throw at the end.
    switch (ActionKind(kind)) {
    case ActionKind::add:
        return std::make_shared<AddDrawablesAction>(table.readList(in));
    case ActionKind::replace: {
        // Two statements rather than two arguments, so that the old index is surely read before
        // the new one.
        DrawablePtr oldDrawable = table.at(in.varint());
        DrawablePtr newDrawable = table.at(in.varint());
        return std::make_shared<ReplaceDrawableAction>(std::move(oldDrawable), std::move(newDrawable));
    }
    case ActionKind::merge:
        return std::make_shared<MergeDrawablesAction>();
    case ActionKind::group: {
        // The shortest member is a merge, which takes a single byte.
        const qsizetype count = in.count(1);
        QList<ActionPtr> members;
        members.reserve(count);
        for (qsizetype index = 0; index < count; ++index)
            members.append(readActionRecord(in, table, depth + 1));
        return std::make_shared<GroupedAction>(members);
    }
    }
    throw DocumentError("unknown action kind " + std::to_string(kind));
}

// Has to run for both queues before the table is written, as the table cannot take in drawables
// afterwards.
void collectQueue(TableWriter &table, const std::deque<ActionPtr> &queue)
{
    for (const ActionPtr &action : queue) {
        if (!action)
            throw DocumentError("cannot store a null action");
        table.collect(*action, 0);
    }
}

void writeQueue(ByteWriter &out, const TableWriter &table, const std::deque<ActionPtr> &queue)
{
    out.varint(quint64(queue.size()));
    // Goes from front to back, so that reading with push_back restores the same order.
    for (const ActionPtr &action : queue)
        writeActionRecord(out, table, *action);
}

} // namespace

void PaintingCodec::setPerformed(ControllerActionBase &action, bool performed)
{
    action.setPerformed(performed);
    // The members carry flags of their own, so the value is passed down to them, through nested
    // groups as well.
    if (typeid(action) == typeid(GroupedAction)) {
        for (const ActionPtr &member : static_cast<const GroupedAction &>(action).actions())
            setPerformed(*member, performed);
    }
}

void PaintingCodec::writeState(ByteWriter &out, const PaintingState &state)
{
    TableWriter table;
    // The painting's own drawables are collected first and get the lowest indices. The queues then
    // add those that only an undo or a redo still refers to.
    table.collect(state.drawables);
    collectQueue(table, state.undoQueue);
    collectQueue(table, state.redoQueue);

    writeNumber(out, state.contentSize.width());
    writeNumber(out, state.contentSize.height());
    table.write(out);
    table.writeIndices(out, state.drawables);
    writeQueue(out, table, state.undoQueue);
    writeQueue(out, table, state.redoQueue);
}

PaintingState PaintingCodec::readState(ByteReader &in)
{
    PaintingState state;
    const double width = readNumber(in);
    const double height = readNumber(in);
    state.contentSize = QSizeF(width, height);
    TableReader table;
    table.read(in);
    // Lists and actions are resolved against table from here on, which is why it stands before
    // them.
    state.drawables = table.readList(in);
    // An action takes a byte at least.
    for (qsizetype count = in.count(1); count > 0; --count) {
        state.undoQueue.push_back(readActionRecord(in, table, 0));
        // The stored form does not say whether an action was performed; its queue does. Those in
        // the redo queue keep the flag they are built with.
        setPerformed(*state.undoQueue.back(), true);
    }
    for (qsizetype count = in.count(1); count > 0; --count)
        state.redoQueue.push_back(readActionRecord(in, table, 0));
    return state;
}

void PaintingCodec::writeAction(ByteWriter &out, const ActionPtr &action)
{
    if (!action)
        throw DocumentError("cannot store a null action");
    // A table for this action alone makes the bytes readable without the painting. Reading them
    // creates new drawables instead of finding ones already in memory.
    TableWriter table;
    table.collect(*action, 0);
    table.write(out);
    writeActionRecord(out, table, *action);
}

void PaintingCodec::checkAction(const ActionPtr &action)
{
    if (!action)
        throw DocumentError("cannot store a null action");
    // Collecting refuses null drawables, unknown actions and too deep a nesting, and check then
    // looks at the contents. No bytes are built.
    TableWriter table;
    table.collect(*action, 0);
    table.check();
}

// Marks nothing as performed, unlike readState for its undo queue, and leaves bytes that follow
// the action unread. Callers that care about either must see to it themselves.
ActionPtr PaintingCodec::readAction(ByteReader &in)
{
    TableReader table;
    table.read(in);
    return readActionRecord(in, table, 0);
}

} // namespace scribbo
