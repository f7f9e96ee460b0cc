/*
 * Reads the product's sources as text, turns their include directives into pairs of project files,
 * and checks which folders may use which. projectIncludes() scans the tree under the source root
 * and is called anew by each test that needs it, so the tests share no state and can run in any
 * order. One test folds the files into rooms and searches the resulting graph for cycles; others
 * compare path prefixes of the two ends. Nothing is preprocessed, so an include inside an inactive
 * #if block counts like any other.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The product's folders, and the include roots their includes are written against.
const QStringList productFolders{QStringLiteral("tintaro"), QStringLiteral("scribbo"), QStringLiteral("dabwell"), QStringLiteral("catalog")};
// resolve() tries these in order and takes the first file that exists. A name such as
// app/modules/... is found through tintaro, and views/widgets/... through scribbo/src.
const QStringList includeRoots{QStringLiteral("tintaro"), QStringLiteral("scribbo"), QStringLiteral("scribbo/src"), QStringLiteral("dabwell"),
                               QStringLiteral("catalog/core"), QStringLiteral("catalog/app")};

// Folders whose sub-folders are the rooms of the house: a room holds its own sub-folders (a screen
// module its bindings, controllers and views; the engine's model its actions and drawables).
const QStringList roomParents{QStringLiteral("tintaro"), QStringLiteral("tintaro/app"), QStringLiteral("tintaro/app/modules"),
                              QStringLiteral("tintaro/framework"), QStringLiteral("scribbo"), QStringLiteral("scribbo/src"),
                              QStringLiteral("dabwell"), QStringLiteral("catalog"), QStringLiteral("catalog/core")};

// One directive whose target lies in the project. Both paths use forward slashes and start at the
// source root, so prefix checks work on them as they are.
struct Include
{
    QString from; // a file, relative to the source root
    QString to;
    int line;
};

// The build must define TINTARO_SOURCE_ROOT as a string literal, because QStringLiteral accepts
// nothing else.
QString root()
{
    return QStringLiteral(TINTARO_SOURCE_ROOT);
}

// Drops the last path part: scribbo/src/scribbo.h gives scribbo/src, and a name without a slash
// gives an empty string.
QString folderOf(const QString &file)
{
    return file.section(QLatin1Char('/'), 0, -2);
}

// The room a file lies in: the sub-folder of the deepest room parent it lies under, or its own
// folder where it lies directly in one.
QString roomOf(const QString &file)
{
    // Stays the answer for a file that lies under none of the room parents.
    QString room = folderOf(file);
    qsizetype deepest = -1;
    for (const QString &parent : roomParents) {
        // The longest matching parent wins whatever the order of the list. For
        // tintaro/app/modules/paint/work/draft_saving.h, tintaro gives tintaro/app, tintaro/app
        // gives tintaro/app/modules, and tintaro/app/modules gives the final
        // tintaro/app/modules/paint. The added slash keeps a parent from matching a sibling whose
        // name merely begins the same way.
        if (!file.startsWith(parent + QLatin1Char('/')) || parent.size() <= deepest)
            continue;
        const QStringList below = file.mid(parent.size() + 1).split(QLatin1Char('/'));
        // A single part is the file itself, lying directly in this parent, so there is no
        // sub-folder to name: tintaro/main.cpp leaves only main.cpp and keeps the room tintaro.
        if (below.size() > 1) {
            room = parent + QLatin1Char('/') + below.first();
            deepest = parent.size();
        }
    }
    return room;
}

// The project file an include names, or nothing for a header from outside the project.
std::optional<QString> resolve(const QString &from, const QString &named)
{
    // The including file's own folder comes first, as it does for the preprocessor with quoted
    // names. Cleaning folds the dots away: from scribbo/src/views/widgets,
    // ../../controllers/settings/scale_settings.h becomes
    // scribbo/src/controllers/settings/scale_settings.h, without which roomOf() would see the
    // wrong folders.
    QStringList candidates{QDir::cleanPath(folderOf(from) + QLatin1Char('/') + named)};
    for (const QString &includeRoot : includeRoots)
        candidates.append(includeRoot + QLatin1Char('/') + named);
    for (const QString &candidate : candidates) {
        if (QFile::exists(root() + QLatin1Char('/') + candidate))
            return candidate;
    }
    return std::nullopt;
}

// Every include between the product's own files.
QList<Include> projectIncludes()
{
    // Accepts quotes and angle brackets alike, since project headers are included both ways;
    // resolve() decides which are the project's. The anchor at the line start passes over
    // directives behind a line comment.
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"));
    QList<Include> includes;
    for (const QString &folder : productFolders) {
        QDirIterator files(root() + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = QDir(root()).relativeFilePath(path);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            int line = 0;
            while (!file.atEnd()) {
                // Counted before the match is tested, so skipped lines still count and the
                // reported numbers start at 1.
                ++line;
                const QRegularExpressionMatch match = directive.match(QString::fromUtf8(file.readLine()));
                if (!match.hasMatch())
                    continue;
                if (const std::optional<QString> target = resolve(relative, match.captured(1)); target && *target != relative)
                    includes.append({relative, *target, line});
            }
        }
    }
    return includes;
}

// The strongly connected components of more than one room (Tarjan's algorithm).
QList<QStringList> folderCycles(const QHash<QString, QSet<QString>> &edges)
{
    // The order in which rooms are first visited; having an entry also marks a room as visited.
    QHash<QString, int> index;
    // The smallest index known to be reachable from a room while its component is still open.
    QHash<QString, int> lowLink;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> cycles;
    int next = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QString &)> visit = [&](const QString &folder) {
        index[folder] = lowLink[folder] = next++;
        stack.append(folder);
        onStack.insert(folder);
        for (const QString &target : edges.value(folder)) {
            if (!index.contains(target)) {
                visit(target);
                lowLink[folder] = std::min(lowLink[folder], lowLink[target]);
            } else if (onStack.contains(target)) {
                // Only rooms still on the stack count. One that has been visited but is off the
                // stack belongs to a finished component and cannot lead back here.
                lowLink[folder] = std::min(lowLink[folder], index[target]);
            }
        }
        // A smaller value means an earlier room is reachable, and that room will collect this one.
        // With A and B including each other, A gets index 0 and B index 1; B sees A on the stack
        // and drops to 0, so only A goes on and takes both off.
        if (lowLink[folder] != index[folder])
            return;
        QStringList component;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            component.append(member);
        } while (member != folder);
        // A room alone is no circle; the caller leaves out includes within a room.
        if (component.size() > 1) {
            component.sort();
            cycles.append(component);
        }
    };
    QStringList folders = edges.keys();
    // QHash has no fixed order, so sorting keeps the starting rooms the same from run to run.
    folders.sort();
    for (const QString &folder : folders) {
        if (!index.contains(folder))
            visit(folder);
    }
    return cycles;
}

// True at any depth below the folder. The slash keeps a folder from matching another whose name
// only starts with it.
bool within(const QString &file, const QString &folder)
{
    return file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

// The rooms of the product form layers: no two rooms include each other, directly or through
// others, and each room uses only what the map (docs/architecture.md) allows it.
class IncludeGraphTest : public QObject
{
    Q_OBJECT

private slots:
    void theSourcesAreFound()
    {
        // A wrong root would find nothing and prove nothing.
        QVERIFY(projectIncludes().size() > 500);
    }

    // roomOf() works on the text of the path alone, so these files need not exist.
    void roomsAreFoldersUnderTheirParents_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("room");
        QTest::newRow("screen module") << "tintaro/app/modules/paint/work/draft_saving.h" << "tintaro/app/modules/paint";
        QTest::newRow("framework half") << "tintaro/framework/core/log.h" << "tintaro/framework/core";
        QTest::newRow("engine model") << "scribbo/src/controllers/actions/add_drawables_action.h" << "scribbo/src/controllers";
        QTest::newRow("directly in a parent") << "tintaro/main.cpp" << "tintaro";
        QTest::newRow("server part") << "catalog/core/server/https_session.cpp" << "catalog/core/server";
    }

    void roomsAreFoldersUnderTheirParents()
    {
        QFETCH(QString, file);
        QFETCH(QString, room);
        QCOMPARE(roomOf(file), room);
    }

    void noRoomsIncludeEachOther()
    {
        QHash<QString, QSet<QString>> edges;
        QHash<QPair<QString, QString>, Include> example;
        for (const Include &include : projectIncludes()) {
            const QString from = roomOf(include.from);
            const QString to = roomOf(include.to);
            if (from == to)
                continue;
            edges[from].insert(to);
            // Enters the target as a key too, even if it includes nothing itself.
            edges[to];
            // Keeps one include for each ordered pair of rooms, as a later one replaces the
            // earlier.
            example.insert({from, to}, include);
        }
        QStringList report;
        for (const QStringList &cycle : folderCycles(edges)) {
            report.append(QStringLiteral("circle: ") + cycle.join(QStringLiteral(", ")));
            for (const QString &from : cycle) {
                // Goes through both directions of each pair. In a circle of three rooms some pairs
                // have no direct include, and those add no line.
                for (const QString &to : cycle) {
                    if (const auto found = example.constFind({from, to}); found != example.constEnd())
                        report.append(QStringLiteral("  %1:%2 includes %3").arg(found->from).arg(found->line).arg(found->to));
                }
            }
        }
        // Each line on its own: a failure message is cut short.
        for (const QString &line : std::as_const(report))
            qWarning("%s", qPrintable(line));
        QVERIFY2(report.isEmpty(), "rooms include each other (the circles are listed above)");
    }

    // Each row forbids one direction only. Both columns are path prefixes and need not be rooms:
    // tintaro/framework covers its core and its widgets together.
    void eachRoomUsesOnlyWhatItMay_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("forbidden");
        QTest::newRow("framework core, framework widgets") << "tintaro/framework/core" << "tintaro/framework/widgets";
        QTest::newRow("framework, the application") << "tintaro/framework" << "tintaro/app";
        QTest::newRow("framework, configuration") << "tintaro/framework" << "tintaro/config";
        QTest::newRow("platform, the application") << "tintaro/platform" << "tintaro/app";
        QTest::newRow("platform, framework widgets") << "tintaro/platform" << "tintaro/framework/widgets";
        QTest::newRow("library, host") << "tintaro" << "dabwell";
        QTest::newRow("library, server") << "tintaro" << "catalog";
        QTest::newRow("engine, application") << "scribbo" << "tintaro";
        QTest::newRow("engine core, engine views (controllers)") << "scribbo/src/controllers" << "scribbo/src/views";
        QTest::newRow("engine core, engine views (extensions)") << "scribbo/src/extensions" << "scribbo/src/views";
        QTest::newRow("server, application") << "catalog" << "tintaro";
        QTest::newRow("server, engine") << "catalog" << "scribbo";
    }

    void eachRoomUsesOnlyWhatItMay()
    {
        QFETCH(QString, room);
        QFETCH(QString, forbidden);
        QStringList found;
        for (const Include &include : projectIncludes()) {
            // Looks at direct includes; a path through a third folder is not followed here.
            if (within(include.from, room) && within(include.to, forbidden))
                found.append(QStringLiteral("%1:%2 includes %3").arg(include.from).arg(include.line).arg(include.to));
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Controllers hold a screen's state; the screen's widgets read them, never the other way.
    void controllersIncludeNoView()
    {
        QStringList found;
        for (const Include &include : projectIncludes()) {
            // The slashes on both sides match a whole folder name at any depth, so this holds for
            // the screen modules and the engine alike.
            if (include.from.contains(QLatin1String("/controllers/")) && include.to.contains(QLatin1String("/views/")))
                found.append(QStringLiteral("%1:%2 includes %3").arg(include.from).arg(include.line).arg(include.to));
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

// The tests need only files and strings, so they run without a display.
QTEST_GUILESS_MAIN(IncludeGraphTest)
#include "tst_include_graph.moc"
