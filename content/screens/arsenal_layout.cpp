// The arsenal screen (work in progress: not built yet, so the home screen hides its button).
#include "content/screens/screens.h"

namespace content {
eng::GameObject* BuildArsenalScreen(eng::GameObject*) { return nullptr; }
}  // namespace content
