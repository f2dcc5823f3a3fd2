// The last step of start-up: the definition sections of the pictures and of the extras' screens.

#include "core/engine.h"

namespace corvid {

void Engine::readDefinitionSections() {
  readPictureSets();
  // The selection trees: without the script "seltree" no tree exists.
  if (scriptSource_.hasScript("seltree") && interpreter_.loadScript("seltree", ScriptTarget::Aux))
    selectionTree_.readSelectionTrees(interpreter_.images().aux);
  else
    selectionTree_.clearTrees();
  // The gallery's lists ("view") are empty without the script.
  if (scriptSource_.hasScript(kViewScript)) viewer_.buildLists();
  if (scriptSource_.hasScript(kFlashbackScript)) recollection_.readFlashbackList();
  rollMap_.loadDayPanel();  // the calendar's pictures
}

}  // namespace corvid
