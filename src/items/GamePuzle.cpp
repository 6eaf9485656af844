#include "src/items/GamePuzle.h"

void GamePuzle::OnComplete() {
    // The first completion is reported to analytics (OnSolveGamePuzzle with the puzzle's name)
    // once analytics exists; a replay on re-entering the map finds it already completed.
    completed = true;
}
