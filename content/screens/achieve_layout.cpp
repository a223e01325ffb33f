// The achievements screen and its toast (work in progress: not built yet).
#include "content/screens/screens.h"

namespace content {
eng::GameObject* BuildAchieveScreen(eng::GameObject*) { return nullptr; }
eng::GameObject* BuildAchievePromptScreen(eng::GameObject*) { return nullptr; }
}  // namespace content
