// The program run: graphics mode and palette, the application, the about
// box, the first New command and the event loop; returns when the user has
// exited and the application is gone.
#pragma once

void runProgram();
