// What a search answer costs the server against a list answer, over a stored catalogue of
// 100,000 pictures, made by the router itself (the answer cache would otherwise measure itself):
// each search is for another word, each list answer another page.
#include "run_times_reporter.h"

#include "api/catalog_router.h"
#include "render/picture_source.h"
#include "store/stored_catalog.h"

#include <QGuiApplication>

namespace {

constexpr int pictureCount = 100'000;

// Words of the kind pictures are named with, in both languages.
const QStringList englishWords = QStringLiteral(
        "cat dog fish bird horse cow pig sheep lion tiger bear fox owl duck frog bee rose tulip daisy tree "
        "house car boat train plane kite ball cake star moon sun cloud rain snow flower garden sea river hill "
        "castle robot dragon unicorn princess pirate rocket farm forest beach city sweet happy little big")
        .split(QLatin1Char(' '));
const QStringList vietnameseWords = QStringLiteral(
        "mèo chó cá chim ngựa bò lợn cừu sư tử gấu cáo cú vịt ếch ong hoa hồng cúc cây nhà xe thuyền tàu máy "
        "bay diều bóng bánh sao trăng trời mây mưa tuyết vườn biển sông đồi lâu đài rồng công chúa cướp tên lửa "
        "trại rừng bãi phố ngọt vui nhỏ lớn")
        .split(QLatin1Char(' '));

// A picture source that has nothing: the benchmark asks for answers of lists only.
class NoPictures : public PictureSource
{
public:
    QByteArray previewPng(const CatalogPicture &) override { return {}; }
    QByteArray lineArtPng(const CatalogPicture &) override { return {}; }
    QByteArray coverPng(const CatalogBook &, const CatalogPicture *) override { return {}; }
    QByteArray placeholderPng() override { return {}; }
};

QString nameOf(const QStringList &words, int picture)
{
    return words[picture % words.size()] + u' ' + words[(picture / 7) % words.size()] + u' '
            + words[(picture / 53) % words.size()] + u' ' + QString::number(picture);
}

// 100,000 pictures in 1,000 books of 100, three words each and a number.
const CatalogRouter &router()
{
    static NoPictures pictures;
    static const CatalogRouter made = [] {
        QList<StoredBook> books;
        for (int book = 0; book < pictureCount / 100; ++book) {
            books.append({book + 1, QStringLiteral("book%1").arg(book), 0,
                          {nameOf(englishWords, book), nameOf(vietnameseWords, book)}, false, 0, 0});
        }
        QList<StoredPicture> stored;
        for (int picture = 0; picture < pictureCount; ++picture) {
            stored.append({pictureCount + picture, QStringLiteral("book%1/%2.png").arg(picture / 100).arg(picture),
                           picture / 100 + 1, {nameOf(englishWords, picture * 13), nameOf(vietnameseWords, picture * 13)},
                           {}, qint64(picture) * 1000, qint64(picture) * 1000});
        }
        return CatalogRouter(StoredCatalog::build(books, stored, QDateTime::currentDateTimeUtc()), pictures);
    }();
    return made;
}

CatalogRequest request(const QString &target)
{
    return CatalogRequest::fromUrl("GET", QUrl(target), QStringLiteral("https://catalog.test"));
}

void BM_ListPage(benchmark::State &state)
{
    const CatalogRouter &answering = router();
    int page = 0;
    for (auto _ : state) {
        page = page % (pictureCount / 24) + 1;
        benchmark::DoNotOptimize(answering.route(request(QStringLiteral("/api/v1/coloring_images?page=%1").arg(page))));
    }
}

// Whole words and the beginnings of words, in either language, as users type them.
void BM_Search(benchmark::State &state)
{
    const CatalogRouter &answering = router();
    QStringList texts;
    for (const QString &word : englishWords + vietnameseWords) {
        texts.append(word);
        texts.append(word.left(std::max<qsizetype>(2, word.size() - 1)));
    }
    for (int i = 0; i < englishWords.size(); ++i)
        texts.append(englishWords[i] + u' ' + englishWords[(i * 7) % englishWords.size()]);
    qsizetype next = 0;
    for (auto _ : state) {
        const QString text = texts[next++ % texts.size()];
        benchmark::DoNotOptimize(answering.route(request(
                QStringLiteral("/api/v1/coloring_images/search?page=1&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)))));
    }
}

BENCHMARK(BM_ListPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);

class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nsearch answer / list answer over %d pictures: %.2f\n", pictureCount, ratio("BM_Search", "BM_ListPage"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
