// Shuts down and deletes an owned object when present and clears the pointer:
// the teardown step of every object made with new and set up by Initialize.
#pragma once

template <class T>
void ShutdownAndDelete(T*& object) {
  if (object == nullptr) return;
  object->Shutdown();
  delete object;
  object = nullptr;
}
