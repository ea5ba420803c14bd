#include "app/music.h"

#include <algorithm>

void cMusic::init(const std::string&) {}
void cMusic::play() {}
void cMusic::stop() {}
void cMusic::getSpectrum(float* buffer) { std::fill(buffer, buffer + 512, 0.0f); }
