// The tutorial overlay (work in progress: not built yet).
#include "content/screens/screens.h"

namespace content {
eng::GameObject* BuildNewGuideScreen(eng::GameObject*) { return nullptr; }
}  // namespace content
