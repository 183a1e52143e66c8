#include "InputScriptPlugin.h"

#include "InputScript.h"

QObject* InputScriptPlugin::create(const QString& name, const QString& specification) {
    // The application deletes the objects its generic plugins make.
    return name == "kalvero-input-script" ? new InputScript(specification) : nullptr;
}
