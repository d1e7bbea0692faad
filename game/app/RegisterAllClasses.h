#pragma once

// Registers every creatable class of the program, each layer's through its
// own RegisterClasses(), so object streams can rebuild any of them by name.
// The entry point and the game's tests call it first. Idempotent.
void RegisterAllClasses();
