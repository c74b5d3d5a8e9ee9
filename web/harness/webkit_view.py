#!/usr/bin/python3
# A browser that is only a web view, for WebKitWebDriver to drive: each
# window it opens is the view alone, so the window's size is the page's
# viewport, as small as a phone's. (MiniBrowser's toolbar keeps its window
# at least 447 px wide.) Debian's python3-gi and gir1.2-webkit2-4.1.
#
# Its data (caches, service workers) is kept in the folder --data=DIR
# names, which webkit.js makes for each launch and removes after: a service
# worker that a page of an earlier launch left at the same address (a
# server's port used again) would otherwise answer in place of the server
# a test set up.
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2

data = next(arg[len("--data="):] for arg in sys.argv if arg.startswith("--data="))
manager = WebKit2.WebsiteDataManager(base_data_directory=data, base_cache_directory=data)
context = WebKit2.WebContext(website_data_manager=manager)
context.set_automation_allowed(True)


def open_window(session):
    view = WebKit2.WebView(web_context=context, is_controlled_by_automation=True)
    window = Gtk.Window()
    window.set_default_size(800, 600)
    window.add(view)
    view.connect("close", lambda _: window.destroy())
    window.show_all()
    return view


def start_session(_, session):
    info = WebKit2.ApplicationInfo()
    info.set_name("coins-webkit-view")
    info.set_version(1, 0, 0)
    session.set_application_info(info)
    session.connect("create-web-view", open_window)


context.connect("automation-started", start_session)
Gtk.main()
