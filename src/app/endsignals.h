#pragma once
// The signals that ask a program to end (SIGTERM, SIGHUP, SIGINT: a logout, a shutdown, a closed
// terminal, Ctrl+C): the program ends as at a normal end whose question cannot be asked, its lot
// left written in the recovery file.

#include <functional>

class QObject;

/// From now on, each of those signals runs `end` on the event loop of the calling thread, for as
/// long as `context` lives.
void EndOnTerminationSignals(QObject *context, std::function<void()> end);
