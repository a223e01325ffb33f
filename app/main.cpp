/*
 * A parse status of zero or more ends the run with its message; a negative one starts the game.
 */
#include <cstdio>

#include "app/app.h"
#include "app/presenter.h"

int main(int argc, char** argv) {
  app::Options opts;
  std::string message;
  int status = app::ParseOptions(argc, argv, opts, message);
  if (status >= 0) {
    std::fprintf(status == 0 ? stdout : stderr, "%s\n", message.c_str());
    return status;
  }
  app::InstallPresenter();
  app::App game(opts);
  return game.Run();
}
