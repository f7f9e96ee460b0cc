#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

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
