#pragma once

class SolvaneHidBridge;

/** What a device bridge asks of the plug-in instance that owns it. */
class HidBridgeOwner
{
public:
    virtual ~HidBridgeOwner() = default;

    /** The bridge's unit has closed, gone away or been taken back: the instance counts as not
        connected and tries again to connect in a second. Called on the HID thread or, when the
        connection manager takes the unit back, on the message thread. */
    virtual void hidBridgeLostUnit (SolvaneHidBridge& bridge) = 0;
};
