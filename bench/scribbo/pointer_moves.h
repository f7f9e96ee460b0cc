#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <benchmark/benchmark.h>

// Drives one stroke after another on target: each benchmark iteration is one pointer move, to
// position(move); a stroke ends after pointsPerStroke moves, outside the measured time.
template<class Position>
void runPointerMoves(benchmark::State &state, QWidget *target, int pointsPerStroke, Position position)
{
    int move = 0;
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, position(0));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ++move;
        QTest::mouseMove(target, position(move));
        QCoreApplication::processEvents();
        if (move % pointsPerStroke == 0) {
            state.PauseTiming();
            QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, position(move));
            QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, position(move));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, position(move));
    QCoreApplication::processEvents();
}

// Shows controller's painting on a canvas of size, then drives pointer moves on it as above.
template<class Position>
void runCanvasMoves(benchmark::State &state, scribbo::PainterController &controller, QSize size, int pointsPerStroke,
                    Position position)
{
    scribbo::Scribbo view(&controller, nullptr);
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the canvas was never shown");
        return;
    }
    QCoreApplication::processEvents();
    runPointerMoves(state, view.canvas()->freeStyleWidget(), pointsPerStroke, position);
}
