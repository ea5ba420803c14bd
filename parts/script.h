// SPDX-License-Identifier: MIT
#pragma once
// The production's script: the music, the length and the timeline rows, in registration order.
class cDemo;

// The music lives in the asset folder.
constexpr const char* musicName = "KoRiM_-_Tide_Of_Ages.mp3";
constexpr float demoLength = 162000.0f;

// Uses the demo's asset folder for the music, so set that first.
void addTimeline(cDemo& demo);
