/*
 * Explicitly instantiates the choice button for a set of list types. This compiles the template's
 * members for each type, used or not, so a list that lacks something the button calls, such as
 * indexOfKey or atKey, fails to build here. A type can also be used without a line here, as
 * DisplayFormatManager's list is, because the header holds the member bodies.
 */
#include "ZendalLayoutKeyedListButton.h"

#include "QuorbitOutputStartupManager.h"
#include "QuorbitOutputBehaviorManager.h"
#include "QuorbitOutputActiveManager.h"
#include "QuorbitDirectionManager.h"
#include "QuorbitDimensionButtonManager.h"
#include "QuorbitReadmeFilterManager.h"
#include "QuorbitGeneFilterManager.h"
#include "SimpleListManager.h"
#include "LeftCenterRightNoManager.h"
#include "TopBottomNoManager.h"
#include "PartViewHeightManager.h"
#include "UIHeightManager.h"
#include "DesktopListManager.h"
#include "ZendalUnitManager.h"
#include "QuorbitCoordinateSystemManager.h"
#include "ManagerListType.h"

// One choice button per kind of choice record.
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitOutputStartupManager>>;
// Each line must name a different list type, since a specialization may be explicitly instantiated
// just once in a program.
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitOutputBehaviorManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitOutputActiveManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitDirectionManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitDimensionButtonManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitReadmeFilterManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitGeneFilterManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<SimpleListManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<LeftCenterRightNoManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<TopBottomNoManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<PartViewHeightManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<UIHeightManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<DesktopListManager>>;
template class ZendalLayoutKeyedListButton<ManagerList<ZendalUnitManager>>;
// The entries returned by at() must offer recordKey(), whose text writeEntry stores in the field.
template class ZendalLayoutKeyedListButton<ManagerList<QuorbitCoordinateSystemManager>>;
