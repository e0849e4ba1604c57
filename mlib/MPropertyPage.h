// MPropertyPage: a property page with the library's help and data-hook conventions.
//
// A page carries a help context and a help command (0 and HELP_CONTEXT until SetHelp); Help
// shows that context through the application's help, and answers false when the page has no
// context, so that its sheet shows its own help instead. DataHook is where a derived page moves
// its data: with false when the page's dialog is initialised, with true when its sheet applies
// (OK or Apply), where answering false keeps the sheet open. A page whose dialog was never made
// (never shown) is not asked.
#pragma once

#include "mlib/MRuntimeClass.h"
#include "platform/fw/CPropertyPage.h"

class MPropertyPage : public CPropertyPage {
public:
    // The page of template `templateId`; its tab shows string `captionId`, or the template's
    // caption for 0.
    explicit MPropertyPage(UINT templateId, UINT captionId = 0);

    // Stores the help pair. Once the page is initialised, a context whose low 16 bits are not
    // 0 also becomes the page's framework help id.
    void SetHelp(DWORD context, DWORD command);
    DWORD GetHelpContext() const { return m_helpContext; }
    DWORD GetHelpCommand() const { return m_helpCommand; }
    // True once the page's dialog has been initialised (the page has been shown).
    bool IsInitialised() const { return m_initialised; }

    // Marks the page initialised, calls DataHook(FALSE), then the framework's initialisation;
    // answers TRUE.
    BOOL OnInitDialog() override;
    // Moves the page's data; answers TRUE. A derived page may refuse (FALSE) on saving.
    virtual BOOL DataHook(BOOL saveAndValidate);
    // With a help context: the application's help for (context, command), and TRUE; without
    // one: FALSE.
    virtual BOOL Help();

    const MRuntimeClass* ClassOf() const { return &s_runtimeClass; }
    static const MRuntimeClass s_runtimeClass;

private:
    bool m_initialised{false};
    DWORD m_helpContext{0};
    DWORD m_helpCommand{HELP_CONTEXT};
};
