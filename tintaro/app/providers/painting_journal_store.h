#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The painting under way, kept in the draft database so that a program that ends without the
// user saving or discarding (killed, crashed, logged out, a power cut) loses at most its last
// moment: a sitting row holds the picture and the painting it started from, and the journal one
// entry per finished action since. Writes keep their order with every other statement on the draft
// database, so a save issued between two entries compacts exactly the entries before it.
namespace PaintingJournalStore {

struct Sitting
{
    qint64 pictureId = 0;
    QString lineArtUrl;
    // The line art's PNG, when it was at hand as the sitting began; else it comes from lineArtUrl.
    QByteArray lineArt;
    // The painting document the sitting starts from; empty for a blank painting.
    QByteArray base;
    // Whether base itself differs from what is stored as the picture's draft (recovered work, or a
    // painting started over), so that the sitting is worth recovering before any entry.
    bool unsaved = false;
};

struct Recovered
{
    Sitting sitting;
    QList<QByteArray> entries;
};

// Starts the sitting, replacing any earlier one and its journal; sitting's own base and line art
// are not used. base and lineArt are waited for on the database thread, so they may still be
// being encoded.
QFuture<void> begin(const Sitting &sitting, const QFuture<QByteArray> &base, const QFuture<QByteArray> &lineArt);
// Appends one entry; encode runs on the database thread, off the user-interface thread.
QFuture<void> append(std::function<QByteArray()> encode);
// Drops the sitting of pictureId and its journal: the user saved or discarded it.
QFuture<void> end(qint64 pictureId);
// The sitting a program left behind with work in it; none when there is nothing to recover.
QFuture<std::optional<Recovered>> read();

} // namespace PaintingJournalStore
