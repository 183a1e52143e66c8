#pragma once

#include <QGenericPlugin>

// Makes the InputScript in a program started with
// QT_QPA_GENERIC_PLUGINS=kalvero-input-script:<folder> (and this plugin's
// folder on QT_PLUGIN_PATH).
class InputScriptPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "InputScriptPlugin.json")

  public:
    QObject* create(const QString& name, const QString& specification) override;
};
