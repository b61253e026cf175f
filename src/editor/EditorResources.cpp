/*
 * Registers the bitmaps with Qt on the first call, through a global helper because Q_INIT_RESOURCE
 * cannot be used inside a namespace.
 */
#include "EditorResources.h"

#include <QtCore/QDir>
#include <QtCore/qglobal.h>

static void InitEditorQrc() {
    Q_INIT_RESOURCE(editor);
}

namespace kolm {

void EnsureEditorResources() {
    static const bool done = (InitEditorQrc(), true);
    (void)done;
}

} // namespace kolm
