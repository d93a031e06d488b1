/*
 * Instantiates the list selector template once for each manager list named below, which compiles
 * its member functions for that list type here. The manager headers are included because the
 * member bodies call into the list and its records, so those types must be complete. A list
 * without a usable shownCount or shownRecord, or with records that lack containsKey or atKey,
 * therefore stops the build in this file, even if no page calls the member concerned.
 */
#include "ZendalLayoutOrderedListButton.h"

#include "ApplicationManager.h"
#include "Cfr11SettingsManager.h"
#include "ColorManager.h"
#include "ContactInfoManager.h"
#include "DesktopManager.h"
#include "DisplayFormatManager.h"
#include "ErrorCorrectionManager.h"
#include "ExportManager.h"
#include "NewExtensometerManager.h"
#include "ExtensometerCorrectionsManager.h"
#include "InputLineSettingsManager.h"
#include "LECSettingsManager.h"
#include "LoadsManager.h"
#include "MotionManager.h"
#include "NLECCalManager.h"
#include "PrintoutsManager.h"
#include "QuorbitChannelManager.h"
#include "QuorbitDimensionManager.h"
#include "QuorbitReadmeFilterManager.h"
#include "QuorbitRegistrationManager.h"
#include "QuorbitSoundManager.h"
#include "QuorbitWarningMessageManager.h"
#include "SLECManager.h"
#include "SquarenessManager.h"
#include "SystemOptionManager.h"
#include "TestsSettingsManager.h"
#include "UserInterfaceManager.h"
#include "ZendalReadmeManager.h"
#include "ZendalSecurityManager.h"
#include "ManagerListType.h"

// One selector per record type that a settings page edits.
template class ZendalLayoutOrderedListButton<ManagerList<ApplicationManager>>;
// The language allows one explicit instantiation definition per type in the whole program, so a
// list type must not be repeated here or in another source file. A further selector needs its
// manager's header above and one line in this block. The order of the lines has no effect.
template class ZendalLayoutOrderedListButton<ManagerList<Cfr11SettingsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<ColorManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<ContactInfoManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<DesktopManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<DisplayFormatManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<ErrorCorrectionManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<ExportManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<NewExtensometerManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<ExtensometerCorrectionsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<InputLineSettingsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<LECSettingsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<LoadsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<MotionManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<NLECCalManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<PrintoutsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<QuorbitChannelManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<QuorbitDimensionManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<QuorbitReadmeFilterManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<QuorbitRegistrationManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<QuorbitSoundManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<QuorbitWarningMessageManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<SLECManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<SquarenessManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<SystemOptionManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<TestsSettingsManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<UserInterfaceManager>>;
template class ZendalLayoutOrderedListButton<ManagerList<ZendalReadmeManager>>;
// The template's header carries the member bodies, so a page that uses another list type still
// gets its selector instantiated where it is used; a line here adds the full compile-time check of
// the members.
template class ZendalLayoutOrderedListButton<ManagerList<ZendalSecurityManager>>;
