#pragma once

// Difficulty of a game; the scoring factor is the value plus 1.
enum class Difficulty : int { Easy = 0, Medium = 1, Hard = 2 };
