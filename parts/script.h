#pragma once
// The production's script: the music, the length and the timeline rows, in registration order.
class cDemo;

constexpr const char* musicPath = "datas/KoRiM_-_Tide_Of_Ages.mp3";
constexpr float demoLength = 162000.0f;

void addTimeline(cDemo& demo);
