#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  int code = 0;
  auto options = app::ParseOptions(argc, argv, code);
  if (!options) return code;
  return app::Run(*options);
}
