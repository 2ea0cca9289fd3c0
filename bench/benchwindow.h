#pragma once

#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

class QMainWidget;

// A main window on the stand-in control; empty, with the benchmark marked
// as failed, when the control cannot be loaded.
std::unique_ptr<QMainWidget> openWindow(benchmark::State &state);

// Makes the stand-in answer <getdrawingslist/> with these files.
void answerDrawingList(QMainWidget &window, const QStringList &files);

// The stand-in logs every request; a long log would slow each call.
void forgetRequests(QMainWidget &window);
