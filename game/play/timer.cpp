/*
 * Counts timeLeft down once per frame and writes it to the label, while a routine rewrites the
 * same label every 0.2 s until stop is set.
 */
#include "game/play/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/ui/label.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

float Timer::startTimeOf(int level) {
    if (level >= 1 && level <= 3) return 90;
    if (level == 4 || level == 5) return 180;
    return 300;
}

std::string Timer::format(float m, float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f:%02.0f", std::round(m), std::round(s));
    return buffer;
}

void Timer::started() {
    startTimer(startTimeOf(GameConstants::activeLevel));
}

void Timer::startTimer(float from) {
    stop = false;
    timeLeft = from;
    // stop must already be false here, since both step and display give up while it is set.
    step();
    startRoutine(display());
}

void Timer::frame() {
    step();
}

void Timer::step() {
    if (stop) return;
    timeLeft -= clock().frameTime();
    minutes = std::floor(timeLeft / 60);
    // The cap avoids a rounded 60: at 119.7 s left the remainder 59.7 becomes 59, giving 1:59
    // instead of 1:60.
    seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
    // floor gives -1 as soon as timeLeft drops below zero, so exactly 0 still counts as running.
    if (minutes < 0) {
        stop = true;
        minutes = seconds = 0;
    }
    show();
}

void Timer::show() {
    if (Label* label = text.get()) label->text = format(minutes, seconds);
}

Routine Timer::display() {
    while (!stop) {
        show();
        co_await waitSeconds(0.2f);
    }
}

void Timer::reflect(TypeBuilder<Timer>& t) {
    t.field("timeLeft", &Timer::timeLeft)
        .field("stop", &Timer::stop)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds)
        .field("text", &Timer::text)
        .method("startTimer", &Timer::startTimer);
}

}  // namespace game
