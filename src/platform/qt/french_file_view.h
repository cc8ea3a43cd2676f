// The toolkit's own file chooser, in French whatever the environment's language.
#pragma once

class QFileDialog;

namespace platform::detail {

// The chooser's lists write sizes and dates in French and call a folder "Dossier". The desktop's
// native chooser would follow the environment's language instead, so the toolkit's own is used.
void UseFrenchFileView(QFileDialog& dialog);

}  // namespace platform::detail
