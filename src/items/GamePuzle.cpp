#include "src/items/GamePuzle.h"

void GamePuzle::OnComplete() {
    // The registry reports the first completion (analytics hears it through puzzleSolved); a replay
    // on re-entering the map finds it already completed.
    completed = true;
}
