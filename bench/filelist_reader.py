#!/usr/bin/python3
"""A stand-in for a screen reader while filelist_bench runs: it listens to the events a reader
listens to and, for each, asks of the object what a reader asks before speaking (name, role,
states, place on screen; the first children of what takes the focus). Needs pyatspi."""
import pyatspi

EVENTS = ["object:state-changed", "object:children-changed", "object:property-change",
          "object:text-changed", "object:active-descendant-changed", "object:selection-changed",
          "object:visible-data-changed", "object:bounds-changed", "focus:", "window:"]


def describe(accessible):
    accessible.name
    accessible.getRoleName()
    accessible.getState()
    try:
        accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        pass


def on_event(event):
    try:
        describe(event.source)
        if event.type.startswith(("object:children-changed",
                                  "object:active-descendant-changed")) and event.any_data:
            describe(event.any_data)
        if event.type.startswith(("focus", "object:state-changed:focused")):
            for index in range(min(event.source.childCount, 5)):
                describe(event.source.getChildAtIndex(index))
    except Exception:  # objects go away while they are asked about; a reader carries on
        pass


for kind in EVENTS:
    pyatspi.Registry.registerEventListener(on_event, kind)
print("listening", flush=True)
pyatspi.Registry.start()
